/*
 * Pins down the scalar helpers where a plain C++ expression would give another answer: halves,
 * overflow, NaN, negative wrapping, angles across 0 and degenerate ranges. Most tests are tables
 * or single calls with results worked out by hand. The smoothing tests instead step a value
 * through simulated time, passing the same velocity variable to each call because the function
 * keeps its state there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/math/Mathf.h"

namespace sv {
namespace {

// Half of the smallest subnormal lies exactly between it and 0 and rounds to the even one, 0. The
// checks need subnormals to be enabled: with flushing to zero, Epsilon itself would compare as 0.
TEST(MathfTest, EpsilonIsTheSmallestSubnormal) {
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
  EXPECT_NEAR(Mathf::Epsilon / 1.401298e-45f, 1.0f, 1e-3f);
}

struct RoundCase {
  float in;
  float out;
};

// Adding 0.5 and taking the floor would turn 2.5 into 3, but the even neighbour 2 is wanted. From
// 4194304 (2^22) floats are 0.5 apart, so these are among the largest halves a float can hold:
// 4194304.5 goes down to an even number and 4194305.5 goes up to one.
TEST(MathfTest, RoundSendsHalvesToEven) {
  const RoundCase cases[] = {{2.5f, 2.0f},
                             {3.5f, 4.0f},
                             {-2.5f, -2.0f},
                             {0.5f, 0.0f},
                             {1.5f, 2.0f},
                             {-0.5f, 0.0f},
                             {-1.5f, -2.0f},
                             {-3.5f, -4.0f},
                             {2.4999f, 2.0f},
                             {2.5001f, 3.0f},
                             {-2.6f, -3.0f},
                             {0.0f, 0.0f},
                             {4194304.5f, 4194304.0f},
                             {4194305.5f, 4194306.0f},
                             {1e20f, 1e20f}};
  for (const RoundCase& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << "Round(" << c.in << ")";
    // Casting 1e20 to int is undefined, so rows outside int's range are left to the saturation
    // test.
    if (std::fabs(c.out) < 2e9f) {
      EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
  }
}

// A bare cast is undefined for NaN and for values beyond int, and it cuts towards zero, which
// would make the floor of -0.5 equal 0 instead of -1.
TEST(MathfTest, IntConversionsSaturateAndRoundTheRightWay) {
  EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
  EXPECT_EQ(Mathf::RoundToInt(-3e9f), INT_MIN);
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
}

struct ApproxCase {
  float a;
  float b;
  bool equal;
};

// The difference must be strictly below the larger of 1e-6 times the bigger magnitude and 8 times
// Epsilon. For 1000 the bound is about 0.001, so 0.00098 passes and 0.0011 fails. Next to 0 the
// relative part vanishes and the absolute one decides: 7 steps pass, 8 do not.
TEST(MathfTest, ApproximatelyUsesARelativeBoundAndATinyAbsoluteOne) {
  const float tiny = Mathf::Epsilon;
  const ApproxCase cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0f + 1.2e-7f, true},       // one step apart
      {1.0f, 1.000002f, false},           // beyond 1e-6 relative
      {1000.0f, 1000.0009765625f, true},  // just inside 1e-3
      {1000.0f, 1000.00109863f, false},   // just outside
      {1e6f, 1e6f + 1.0f, true},          // 1 < 1e-6 * 1000001
      {1e6f, 1e6f + 2.0f, false},
      {-5.0f, -5.000001f, true},
      {-5.0f, 5.0f, false},
      {0.0f, 0.0f, true},
      {0.0f, -0.0f, true},
      {0.0f, 7.0f * tiny, true},  // inside 8 x the smallest subnormal
      {0.0f, 8.0f * tiny, false},
      {0.0f, 1e-30f, false},  // "zero" means (almost exactly) zero
      {0.0f, -1e-7f, false},
      {1e-30f, 1.0000005e-30f, true},
  };
  for (const ApproxCase& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    // A bound taken from one argument alone could change its answer when the two are swapped.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << "symmetric: " << c.b << " vs " << c.a;
  }
}

struct AngleCase {
  float from;
  float to;
  float delta;
};

// Results lie above -180 and go up to 180 inclusive, so a half turn is +180 whichever way it is
// written. From 10 to 350 the raw difference of 340 loses a full turn and becomes -20; from 0 to
// 181 it becomes -179. Both functions must agree with the table.
TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
  const AngleCase cases[] = {{10, 350, -20},     {350, 10, 20},   {0, 180, 180},  {180, 0, 180},
                             {0, -180, 180},     {90, -90, 180},  {0, 540, 180},  {-170, 170, -20},
                             {720, 10, 10},      {0, 0, 0},       {0, 181, -179}, {0, 179, 179},
                             {45, 45 + 3600, 0}, {-720, -725, -5}};
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
    EXPECT_NEAR(Mathf::SignedAngleDeg(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
  }
}

// Repeat stays at or above 0 and below the length, where fmod would leave -1 as it is. PingPong
// folds a repeat of twice the length: with length 2, the input 5 wraps to 1 in a period of 4 and
// stays 1, while -1 wraps to 3 and folds back to 1.
TEST(MathfTest, RepeatAndPingPongWrapNegativeAndLargeValues) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(720.0f, 360.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(2.5f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(MathfTest, LerpsClampExceptTheUnclampedOne) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 40.0f), 1.0f);
  // A falling range works as well: (12 - 20) / (10 - 20) = 0.8.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);     // no division by zero
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);  // the short way, through 0
  // The turn from 10 to 350 is -20, and a quarter of it leads to 5.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
  // The curve is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
  // The last argument is the blend factor, not a position between the edges: 3 is clamped to 1 and
  // yields the upper end.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(MathfTest, MoveTowardsStopsOnTheTargetAndAnglesTakeTheShortWay) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.0f, 10.0f, -1.0f), 4.0f);  // negative delta backs away
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // Only 20 degrees remain, less than the step of 30, so the target comes back as given: 10, not
  // 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
}

// Negative zero compares equal to zero and so counts as positive too. There is no tolerance: the
// tiniest negative value gives -1.
TEST(MathfTest, SignCountsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

// If mixed arguments picked the int version, 0.5 would be cut to 0 without an error. The
// static_asserts stop the build in that case.
TEST(MathfTest, ClampPicksTheFloatOverloadForMixedArguments) {
  static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
  EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Max(2, 7), 7);
  EXPECT_FLOAT_EQ(Mathf::Min(2.5f, 1), 1.0f);
}

// The y argument comes first, as in std::atan2.
TEST(MathfTest, Atan2DegIsInDegrees) {
  EXPECT_FLOAT_EQ(Mathf::Atan2Deg(1.0f, 0.0f), 90.0f);
  EXPECT_FLOAT_EQ(Mathf::Atan2Deg(0.0f, -1.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::Atan2Deg(-1.0f, -1.0f), -135.0f);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndHonoursMaxSpeed) {
  float value = 0.0f, velocity = 0.0f, previous = 0.0f;
  for (int step = 0; step < 150; ++step) {  // 3 s at 50 Hz, ten smooth times
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    ASSERT_GE(value, previous) << "step " << step;
    ASSERT_LE(value, 10.0f) << "step " << step;
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 0.01f);

  // Far target, slow cap: after 1 s the follower has covered about maxSpeed metres, not more.
  value = 0.0f;
  // The velocity left from the first run must be cleared, or the capped run would not start at
  // rest.
  velocity = 0.0f;
  for (int step = 0; step < 50; ++step) value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.3f, 2.0f, 0.02f);
  EXPECT_GT(value, 1.0f);
  EXPECT_LE(value, 2.0f);

  // Arriving fast would carry it past the target: it stops there instead.
  velocity = 100.0f;
  // At a speed of 100, one step of 0.02 s could cover 2 units with just 0.1 left to go. The result
  // must be exactly the target, with the velocity cleared so that the next step doesn't leave it
  // again.
  EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);

  // A zero step changes nothing.
  velocity = 4.0f;
  // No speed can be derived from a step of zero length, so the velocity must come back as it went
  // in.
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
  EXPECT_FLOAT_EQ(velocity, 4.0f);
}

TEST(MathfTest, SmoothDampAngleGoesTheShortWayRound) {
  float angle = 350.0f, velocity = 0.0f;
  // 200 steps of 0.02 s make 4 s, or twenty smooth times. The angle is not wrapped on the way, so
  // it ends near 350 + 20 = 370.
  for (int step = 0; step < 200; ++step)
    angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 1000.0f, 0.02f);
  EXPECT_NEAR(angle, 370.0f, 0.01f);  // arrived at 10 by way of 360, not back through 180
}

}  // namespace
}  // namespace sv
