/*
 * Fixes the rotation conventions that other code must share and checks the quaternion functions
 * where they are fragile: gimbal lock, parallel or zero directions, opposite vectors and
 * quaternions of the wrong sign or length. Euler angles apply roll, then pitch, then yaw, and a
 * positive yaw turns forward to the right. Results are mostly judged through SameRotation or by
 * where a vector lands, because q and -q are the same rotation. Random rotations supplement the
 * hand-made tables for reading angles back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "MathTestUtil.h"
#include "platform/math/Quaternion.h"

namespace sv {
namespace {

::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
  // Compares each angle by its shortest turn, so 359.9999 matches 0. It doesn't treat different
  // triples for the same rotation as equal.
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > tol)
      return ::testing::AssertionFailure() << "angles " << actual << ", expected " << expected;
  }
  return ::testing::AssertionSuccess();
}

// A turn of so many degrees about the axis must carry the vector in to out.
struct TurnCase {
  float degrees;
  Vector3 axis;
  Vector3 in;
  Vector3 out;
};

// These rows settle the handedness, and a flipped sign anywhere in the rotation formula breaks
// several of them. A turn of 120 about the diagonal moves each axis to the next one, x to y to z
// to x, so it also shows that the axis is normalised first.
TEST(QuaternionTest, PositiveTurnsFollowTheWorldConventions) {
  const TurnCase cases[] = {
      {90, Vector3::up(), Vector3::forward(), Vector3::right()},  // yaw right
      {-90, Vector3::up(), Vector3::forward(), Vector3::left()},
      {90, Vector3::right(), Vector3::forward(), Vector3::down()},  // pitch tips the nose down
      {90, Vector3::right(), Vector3::up(), Vector3::forward()},
      {90, Vector3::forward(), Vector3::right(), Vector3::up()},  // roll
      {180, Vector3::up(), {1, 2, 3}, {-1, 2, -3}},
      {120, {1, 1, 1}, Vector3::right(), Vector3::up()},  // axis of any length
      {90, Vector3::zero(), {1, 2, 3}, {1, 2, 3}},        // no axis: identity
  };
  for (const TurnCase& c : cases) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(c.degrees, c.axis) * c.in, c.out))
        << c.degrees << " about " << c.axis;
  }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Pitch 90 points forward down; the yaw that follows leaves down alone and carries up to the right.
  const Quaternion q = Quaternion::Euler(90, 90, 0);
  EXPECT_TRUE(Near(q * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(Near(q * Vector3::up(), Vector3::right()));
  // Roll 90 turns up to the left, and the yaw turns left to forward.
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::up(), Vector3::forward()));
  // The compound product must put its operand on the right, giving yaw * pitch with the pitch
  // applied first. The other way round, forward would end at right instead of down.
  Quaternion composed = Quaternion::Euler(0, 90, 0);
  composed *= Quaternion::Euler(90, 0, 0);
  EXPECT_TRUE(SameRotation(composed, q));
  // The same order with three unequal angles, so that swapping any two factors would show.
  EXPECT_TRUE(
      SameRotation(Quaternion::Euler({30, 40, 50}), Quaternion::AngleAxis(40, Vector3::up()) *
                                                        Quaternion::AngleAxis(30, Vector3::right()) *
                                                        Quaternion::AngleAxis(50, Vector3::forward())));
}

// The second triple can differ from the first, since several sets of angles describe one rotation
// and reading back picks one of them.
struct EulerCase {
  Vector3 in;
  Vector3 readBack;
};

// A pitch of 100 can't be told from a pitch of 80 with yaw and roll both turned by 180, and that
// second form is the one returned. At a pitch of 90 or 270 yaw and roll turn about the same line,
// so only their difference or sum survives: it is all given to yaw, and roll is 0.
TEST(QuaternionTest, EulerAnglesReadBackInRange) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{350, 45, 300}, {350, 45, 300}},
      {{80, 200, 10}, {80, 200, 10}},
      {{-30, -60, -90}, {330, 300, 270}},
      {{100, 0, 0}, {80, 180, 180}},  // pitch past vertical is read as the equivalent under 90
      {{0, 360, 0}, {0, 0, 0}},
      {{45, 735, -720}, {45, 15, 0}},
      {{90, 30, 0}, {90, 30, 0}},     // gimbal lock, nose straight down
      {{90, 30, 40}, {90, 350, 0}},   // locked: yaw and roll fold into yaw (30 - 40)
      {{-90, 30, 40}, {270, 70, 0}},  // nose straight up: they fold as 30 + 40
      {{270, 0, 0}, {270, 0, 0}},
  };
  for (const EulerCase& c : cases) {
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 e = q.EulerAngles();
    EXPECT_TRUE(SameAngles(e, c.readBack)) << "from " << c.in;
    // The angles must also rebuild the rotation they were read from, which guards against a table
    // row that is itself wrong.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-3f)) << "from " << c.in;
    for (int i = 0; i < 3; ++i) {
      // SameAngles can't tell 360 from 0, so the half-open range needs its own check.
      EXPECT_GE(e[i], 0.0f) << c.in;
      EXPECT_LT(e[i], 360.0f) << c.in;
    }
  }
}

TEST(QuaternionTest, EulerAnglesRoundTripForAnyRotation) {
  // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  std::normal_distribution<float> normal;
  std::uniform_real_distribution<float> nearLock(-0.01f, 0.01f);
  for (int i = 0; i < 2000; ++i) {
    Quaternion q;
    // A quarter of the 2000 rotations, 500 in all, have a pitch within 0.01 degrees of straight
    // down or straight up, split evenly between the two. Random rotations alone would hardly ever
    // come that close.
    if (i % 4 == 0) {
      // Crowd the gimbal poles, where extraction is hardest.
      q = Quaternion::Euler((i % 8 == 0 ? 90.0f : -90.0f) + nearLock(rng), normal(rng) * 100,
                            normal(rng) * 100);
    } else {
      // Four normally distributed numbers, normalised, give rotations spread evenly over all
      // orientations, which random Euler angles would not.
      q = Quaternion(normal(rng), normal(rng), normal(rng), normal(rng)).Normalized();
    }
    const Vector3 e = q.EulerAngles();
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(e[k], 0.0f) << q;
      ASSERT_LT(e[k], 360.0f) << q;
    }
    // The tolerance is wider than the default, since near the poles a tiny rounding error in the
    // quaternion becomes a much larger one in the angles. ASSERT stops at the first bad rotation.
    ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-3f)) << "read back " << e;
  }
}

TEST(QuaternionTest, LookRotationOfKnownDirections) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
  // The length of the direction has no effect, only where it points.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({-5, 0, 0}), Quaternion::Euler(0, 270, 0)));
  // Looking up with the top of the head pointing back: pitch -90.
  const Quaternion up = Quaternion::LookRotation(Vector3::up(), Vector3::back());
  EXPECT_TRUE(SameRotation(up, Quaternion::Euler(-90, 0, 0)));
  EXPECT_TRUE(Near(up * Vector3::up(), Vector3::back()));
  // Rolled: forward as usual, up along world right.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));
  EXPECT_TRUE(Near(rolled * Vector3::forward(), Vector3::forward()));
}

TEST(QuaternionTest, LookRotationKeepsUpAsCloseAsItCan) {
  const Vector3 dir(1, 1, 2);
  const Quaternion q = Quaternion::LookRotation(dir);
  // Forward must match exactly while up is just a hint: it is tilted as far as needed to stay
  // perpendicular to forward.
  EXPECT_TRUE(Near(q * Vector3::forward(), dir.Normalized()));
  EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);  // no roll: right stays level
  EXPECT_GT((q * Vector3::up()).y, 0.0f);
  // The dot product of a quaternion with itself is its squared length, so this checks that the
  // result is a unit quaternion.
  EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
}

TEST(QuaternionTest, LookRotationDegenerateInputsStaySane) {
  // A zero direction gives nothing to look at and yields the identity.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::Identity()));
  for (Vector3 f : {Vector3::up(), Vector3::down(), Vector3(0, 7, 0)}) {
    // The cross product of parallel vectors is zero, so the sideways axis can't be found that way
    // and normalising it could produce NaN. Roll is arbitrary in this case, so only finiteness and
    // the forward direction are checked.
    const Quaternion q = Quaternion::LookRotation(f);  // forward parallel to up
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) << f;
    EXPECT_TRUE(Near(q * Vector3::forward(), f.Normalized())) << f;
  }
  const Quaternion noUp = Quaternion::LookRotation(Vector3::right(), Vector3::zero());
  EXPECT_TRUE(Near(noUp * Vector3::forward(), Vector3::right()));
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoTheOther) {
  // The pairs include unequal lengths, opposite directions and parallel ones. For opposites any
  // axis perpendicular to them gives a valid half turn, so the loop checks where the vector lands
  // and not which axis was chosen.
  const Vector3 pairs[][2] = {{Vector3::forward(), Vector3::right()},
                              {{1, 2, 3}, {-2, 0, 1}},
                              {Vector3::forward(), Vector3::back()},  // opposite
                              {Vector3::up(), Vector3::down()},
                              {{0, 0, 2}, {0, 0, 5}}};
  for (const auto& p : pairs) {
    const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(Near(q * p[0].Normalized(), p[1].Normalized())) << p[0] << " -> " << p[1];
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // The shortest turn: forward to right is a pure yaw of 90.
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
                           Quaternion::AngleAxis(90, Vector3::up())));
  // A zero vector has no direction to turn from, so the result is no turn.
  EXPECT_TRUE(
      SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::right()), Quaternion::Identity()));
}

TEST(QuaternionTest, SlerpMidpointsAndLimits) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
  // Slerp clamps its factor and stops at b, while the unclamped version goes on at the same rate:
  // twice 90 degrees is 180.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));
  EXPECT_TRUE(
      SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up())));
  // 270 one way is 90 the other: the short way passes through -45.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::AngleAxis(270, Vector3::up()), 0.5f),
                           Quaternion::AngleAxis(-45, Vector3::up())));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(b, b, 0.3f), b));  // equal ends: no division by zero
  const Quaternion c = Quaternion::Euler(10, 20, 30);
  const Quaternion d = Quaternion::Euler(-40, 100, 5);
  const Quaternion mid = Quaternion::Slerp(c, d, 0.5f);
  // These two rotations share no simple axis. Equal angles to both ends, each half of the whole,
  // show that the midpoint lies on the shortest arc.
  EXPECT_NEAR(Quaternion::Angle(c, mid), Quaternion::Angle(mid, d), 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(c, mid) * 2, Quaternion::Angle(c, d), 1e-2f);
}

TEST(QuaternionTest, LerpIsNormalisedAndTakesTheShortWay) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  // The same rotation as b, but its dot product with a is negative. Blending it without a change
  // of sign would go the long way round, so both ends must give the same midpoint.
  const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  for (Quaternion end : {b, negB}) {
    const Quaternion mid = Quaternion::Lerp(a, end, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
    // At the halfway point both ends have equal weight, so a normalised blend gives exactly the 45
    // degrees that Slerp does. At other factors the two differ slightly.
    EXPECT_TRUE(SameRotation(mid, Quaternion::AngleAxis(45, Vector3::up())));
  }
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
}

TEST(QuaternionTest, AngleAndRotateTowards) {
  const Quaternion a = Quaternion::Euler(0, 30, 0);
  const Quaternion b = Quaternion::Euler(0, 120, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Quaternion::Angle(a, a), 0.0f);
  // The step is in degrees: 30 of the 90 between them takes yaw from 30 to 60.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 60, 0)));
  // A step larger than the remaining 90 must end at b and not pass it.
  const Quaternion arrived = Quaternion::RotateTowards(a, b, 200);
  EXPECT_TRUE(arrived == b);
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(25, -70, 140);
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
  // A scaled quaternion still inverts: the product is the identity itself, not a multiple of it.
  const Quaternion scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
  // Negating x, y and z alone would give a product of 4 here, the squared length of the doubled
  // quaternion. The inverse has to divide by that length as well.
  const Quaternion product = scaled * Quaternion::Inverse(scaled);
  EXPECT_NEAR(product.w, 1.0f, 1e-5f);
  // A zero quaternion has no inverse, and dividing by its length would give NaN, so the identity
  // is returned.
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::Identity()));
}

TEST(QuaternionTest, ToAngleAxisRecoversAngleAxis) {
  float angle = -1;
  Vector3 axis;
  Quaternion::AngleAxis(120, {2, 2, 2}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3(1, 1, 1).Normalized()));
  Quaternion::AngleAxis(-90, Vector3::up()).ToAngleAxis(angle, axis);
  // A turn of -90 about up is also 90 about down, so the angle and axis are compared as a rotation
  // and not as numbers.
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(angle, axis), Quaternion::AngleAxis(-90, Vector3::up())));
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_FLOAT_EQ(angle, 0.0f);
  // With no turn the axis is undefined; right is the fixed answer, so callers still get a unit
  // vector.
  EXPECT_TRUE(Near(axis, Vector3::right()));
}

TEST(QuaternionTest, EqualityUsesTheDotProduct) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // The dot product of two unit quaternions is the cosine of half the angle between them. For 0.05
  // degrees it misses 1 by about 1e-7 and passes; for the full degree below it misses by about
  // 4e-5 and fails.
  EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.05f));  // dot within 1e-6 of 1
  EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
  // The dot product is -1 here, so == is stricter than SameRotation. Code that only cares about
  // orientation can't rely on it.
  EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));  // same rotation, opposite sign
  EXPECT_TRUE(Quaternion() == Quaternion::Identity());
}

}  // namespace
}  // namespace sv
