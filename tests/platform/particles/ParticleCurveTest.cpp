/*
 * Checks a particle curve's readings at its keys, between them, beyond both ends and without any
 * keys.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/particles/ParticleCurve.h"

namespace sv {
namespace {

TEST(ParticleCurve, ReadsLinearlyBetweenKeysAndHoldsTheEnds) {
  const ParticleCurve curve{{0.8f, 0.0f}, {0.2f, 2.0f}, {0.5f, 1.0f}};  // given out of order
  struct Case {
    float t, expected;
  };
  // 0.35 lies halfway between the keys (0.2, 2) and (0.5, 1), hence 1.5; NaN reads as the first
  // key's value.
  const Case cases[] = {{-1.0f, 2.0f}, {0.0f, 2.0f},  {0.2f, 2.0f},
                        {0.35f, 1.5f}, {0.65f, 0.5f}, {0.8f, 0.0f},
                        {1.0f, 0.0f},  {7.0f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 2.0f}};
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t " << c.t;
  EXPECT_EQ(ParticleCurve().Evaluate(0.3f), 1.0f) << "no keys: no change";
}

}  // namespace
}  // namespace sv
