/*
 * Checks that a seed replays its sequence and that integer ranges exclude their top while float
 * ranges may reach it. Each test seeds first, so its draws do not depend on which tests ran
 * before.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Random.h"

namespace sv {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<uint32_t> a;
  for (int i = 0; i < 8; ++i) a.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::NextUInt(), a[static_cast<size_t>(i)]);
  Random::InitState(43);
  EXPECT_NE(Random::NextUInt(), a[0]);
}

TEST(Random, IntegerRangeExcludesTheTopAndReachesEveryValue) {
  Random::InitState(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // The five values are -2, -1, 0, 1 and 2.
  EXPECT_EQ(seen.size(), 5u);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 2), 4);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random::InitState(7);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With 200000 even draws, about 20 should fall within 1e-4 of each end.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
}

}  // namespace
}  // namespace sv
