#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Keyframes.h"

namespace sv {
namespace {

TEST(Keyframes, ValuesHoldAtTheEndsAndInterpolateBetweenKeys) {
  const std::vector<FloatKey> keys = {{0.5f, 10.0f}, {1.0f, 20.0f}, {2.0f, 0.0f}};
  struct Case {
    float time, expected;
  };
  const Case cases[] = {
      {0.0f, 10.0f},   // before the first key: its value
      {0.5f, 10.0f},   // on the first key
      {0.75f, 15.0f},  // halfway to the second
      {1.0f, 20.0f},   // exactly on a middle key
      {1.5f, 10.0f},   // halfway down to the last
      {2.0f, 0.0f},    // on the last key
      {9.0f, 0.0f},    // after it: held
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SampleKeys(keys, c.time), c.expected) << "at " << c.time;
}

TEST(Keyframes, RotationsTurnAlongTheShortestArc) {
  const std::vector<RotationKey> keys = {{0.0f, Quaternion::Euler(0, 350, 0)}, {1.0f, Quaternion::Euler(0, 30, 0)}};
  // 350° to 30° is 40° the short way round, through 0°.
  EXPECT_NEAR(Quaternion::Angle(SampleKeys(keys, 0.25f), Quaternion::Euler(0, 0, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(SampleKeys(keys, 0.5f), Quaternion::Euler(0, 10, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(SampleKeys(keys, 1.0f), Quaternion::Euler(0, 30, 0)), 0.0f, 0.05f);
}

TEST(Keyframes, PositionsInterpolateLinearly) {
  const std::vector<Vector3Key> keys = {{0.0f, {0, 0, 0}}, {2.0f, {2, -4, 6}}};
  EXPECT_EQ(SampleKeys(keys, 0.5f), Vector3(0.5f, -1.0f, 1.5f));
}

TEST(AnimationClipTime, LoopsWrapAndOnceHoldsAtTheEnd) {
  AnimationClip clip;
  clip.Length = 2.0f;
  clip.Loop = true;
  EXPECT_FLOAT_EQ(clip.LocalTime(5.0), 1.0f);
  EXPECT_FLOAT_EQ(clip.LocalTime(4.0), 0.0f);
  clip.Loop = false;
  EXPECT_FLOAT_EQ(clip.LocalTime(5.0), 2.0f);
  EXPECT_FLOAT_EQ(clip.LocalTime(1.5), 1.5f);
}

}  // namespace
}  // namespace sv
