/*
 * Checks the two-, three- and four-component vector types against results worked out by hand:
 * products, lengths, approximate equality, angles, projections, and the functions that step a
 * value towards a target. Vector results mostly go through Near, which is given a wider tolerance
 * where steps accumulate error, and scalars through gtest's float comparisons. The tests share no
 * state, so their order doesn't matter. The cross products fix the axis convention on which the
 * signed angles rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace sv {
namespace {

TEST(VectorTest, CrossFollowsTheAxesOfTheWorld) {
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. The dot product below is 4 -
  // 10 + 18 = 12.
  EXPECT_TRUE(Near(Vector3::Cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}));
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(VectorTest, NormalizeGivesUnitLengthOrZeroForTinyVectors) {
  EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f}));
  // A length of 1e-6 counts as no direction and gives zero; dividing by it would blow rounding
  // noise up to a full unit vector.
  EXPECT_TRUE(Near(Vector3(0, 1e-6f, 0).Normalized(), Vector3::zero()));
  EXPECT_TRUE(Near(Vector2(0, -5).Normalized(), Vector2::down()));
  EXPECT_TRUE(Near(Vector2(1e-6f, 0).Normalized(), Vector2::zero()));
  Vector3 v(0, 0, -2);
  // Normalize changes the vector in place, while Normalized returns the result.
  v.Normalize();
  EXPECT_TRUE(Near(v, Vector3::back()));
  EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).Normalized().Magnitude(), 1.0f);
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).Magnitude(), 7.0f);
  EXPECT_FLOAT_EQ(Vector2(3, 4).SqrMagnitude(), 25.0f);
}

TEST(VectorTest, EqualityIsApproximate) {
  // This pair brackets the tolerance: 5e-6 off in one component is still equal, 2e-5 is not. Both
  // offsets are well above float spacing near 1, so neither is lost in the addition.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 5e-6f, 2, 3));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 2e-5f, 2, 3));
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.1f));
  EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 5e-6f));
  EXPECT_FALSE(Vector2(1, 2) == Vector2(1, 2.001f));
  EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4 + 5e-6f));
  EXPECT_FALSE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 5));
}

TEST(VectorTest, ArithmeticAndIndexing) {
  Vector3 v(1, 2, 3);
  // v runs through (2, 3, 4), (4, 6, 8), (4, 6, 0) and ends at (2, 3, 0).
  v += {1, 1, 1};
  v *= 2.0f;
  v -= {0, 0, 8};
  v /= 2.0f;
  EXPECT_TRUE(Near(v, {2, 3, 0}));
  // (-2, -3, 0) + (2, 2, 2) - (0, 0.5, 0) = (0, -1.5, 2).
  EXPECT_TRUE(Near(-v + 2.0f * Vector3::one() - Vector3::up() / 2.0f, {0, -1.5f, 2}));
  // Writing through the index must reach the named member, so z reads 7 below.
  v[2] = 7;
  EXPECT_EQ(v[0], 2.0f);
  EXPECT_EQ(v[1], 3.0f);
  EXPECT_EQ(v.z, 7.0f);
  EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, 0, -1}), {2, 0, -3}));
  EXPECT_TRUE(Near(Vector3::Min({1, 5, -3}, {2, 0, -1}), {1, 0, -3}));
  EXPECT_TRUE(Near(Vector3::Max({1, 5, -3}, {2, 0, -1}), {2, 5, -1}));
  Vector2 w(4, 6);
  w[1] = 1;
  // (4, 1) * 0.5 = (2, 0.5), plus the componentwise product (3, 8).
  EXPECT_TRUE(Near(w * 0.5f + Vector2::Scale({1, 2}, {3, 4}), {5, 8.5f}));
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {3, 3, 2}), 3.0f);
  EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, -4}), 5.0f);
}

TEST(VectorTest, ConversionsBetweenSizes) {
  EXPECT_TRUE(Near(Vector3(Vector2(1, 2)), {1, 2, 0}));
  EXPECT_TRUE(Near(Vector3(4, 5, 6).ToVector2(), {4, 5}));
  EXPECT_TRUE(Near(Vector4(Vector3(1, 2, 3), 1).ToVector3(), {1, 2, 3}));
  // A w that isn't given must be 0, not left unset.
  EXPECT_FLOAT_EQ(Vector4(Vector3(1, 2, 3)).w, 0.0f);
  EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
  EXPECT_TRUE(Vector4::Lerp({0, 0, 0, 0}, {2, 4, 6, 8}, 0.5f) == Vector4(1, 2, 3, 4));
  // The factor is clamped, so 3 gives the end value and not (6, 12, 18, 24).
  EXPECT_TRUE(Vector4::Lerp({0, 0, 0, 0}, {2, 4, 6, 8}, 3.0f) == Vector4(2, 4, 6, 8));
}

// One row of the angle table. The vectors needn't have unit length, and the size of signedDegrees
// doubles as the expected unsigned angle.
struct AngleCase {
  Vector3 from;
  Vector3 to;
  Vector3 axis;
  float signedDegrees;
};

TEST(VectorTest, AnglesAreDegreesAndSignedAboutTheAxis) {
  const AngleCase cases[] = {
      {Vector3::forward(), Vector3::right(), Vector3::up(), 90},  // a right turn is positive about up
      {Vector3::forward(), Vector3::left(), Vector3::up(), -90},
      {Vector3::forward(), Vector3::back(), Vector3::up(), 180},
      {Vector3::forward(), {1, 0, 1}, Vector3::up(), 45},
      {Vector3::forward(), Vector3::down(), Vector3::right(), 90},  // pitching down is positive about right
      {{0, 0, 5}, {0, 0, 0.1f}, Vector3::up(), 0},
      {Vector3::zero(), Vector3::right(), Vector3::up(), 0},  // no direction, no angle
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedDegrees, 1e-3f)
        << c.from << " -> " << c.to;
    // The unsigned angle drops the direction of the turn: the row with -90 expects 90 here.
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedDegrees), 1e-3f) << c.from << " -> " << c.to;
  }
  // In two dimensions a counterclockwise turn is positive, so right to up is +90.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Angle({1, 1}, {-1, 1}), 90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Vector2::Angle({0, 0}, {1, 1}), 0.0f);
}

TEST(VectorTest, ProjectionsAndReflection) {
  // The dot product 8 over the squared length 4 gives 2, and 2 * (0, 2, 0) = (0, 4, 0), so the
  // axis needs no normalizing.
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero()));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 10, 0}), {3, 0, 5}));
  // A zero normal has nothing to take away, in line with the zero projection above.
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::zero()), {3, 4, 5}));
  // The dot product with up is -1, so twice that is removed along up and y goes from -1 to 1.
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  EXPECT_TRUE(Near(Vector2::Reflect({1, -2}, Vector2::up()), {1, 2}));
  EXPECT_TRUE(Near(Vector2::Perpendicular({1, 0}), {0, 1}));
}

TEST(VectorTest, MoveTowardsAndClampMagnitude) {
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
  // The distance is exactly 5, the edge between stepping and arriving; the step of 50 below must
  // also stop on the target.
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 5), {0, 3, 4}));
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 50), {0, 3, 4}));
  EXPECT_TRUE(Near(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 2), {1, 1, 1}));  // no NaN on arrival
  EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {6, 8}, 5), {3, 4}));
  // The length is 10, so a limit of 5 halves the vector; the next one, of length 1, is under the
  // limit and stays as it is.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5), {0, 0.6f, 0.8f}));
  EXPECT_TRUE(Near(Vector2::ClampMagnitude({6, 8}, 1), {0.6f, 0.8f}));
  EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), {2, 4, 6}));
  EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), {3, 6, 9}));
  EXPECT_TRUE(Near(Vector2::Lerp({0, 0}, {2, 4}, 0.25f), {0.5f, 1}));
}

TEST(VectorTest, SmoothDampArrivesWithoutOvershoot) {
  const Vector3 target(10, 0, -5);
  Vector3 position, velocity;
  float lastDistance = Vector3::Distance(position, target);
  // 150 steps of 0.02 s make 3 s, ten times the smoothing time of 0.3 s. velocity carries the
  // motion from one call to the next, so the same variable has to be passed each time.
  for (int step = 0; step < 150; ++step) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
    const float distance = Vector3::Distance(position, target);
    ASSERT_LE(distance, lastDistance + 1e-5f) << "step " << step;
    // The path starts at the origin, so target is also the direction of travel; the product turns
    // negative once the position lies beyond it.
    ASSERT_GE(Vector3::Dot(target - position, target), -1e-4f) << "passed the target at step " << step;
    lastDistance = distance;
  }
  EXPECT_TRUE(Near(position, target, 0.02f));

  // At 500 units per second one step would cover 10 units with only 0.1 left. The result has to be
  // held at the target and the velocity cleared, or the next step would shoot past.
  velocity = {0, 0, 500};  // heading past the target at speed
  EXPECT_TRUE(Near(Vector3::SmoothDamp({0, 0, 9.9f}, {0, 0, 10}, velocity, 0.3f, Mathf::Infinity, 0.02f),
                   {0, 0, 10}));
  EXPECT_TRUE(Near(velocity, Vector3::zero()));

  Vector2 p2, v2;
  for (int step = 0; step < 150; ++step)
    p2 = Vector2::SmoothDamp(p2, {3, 4}, v2, 0.3f, Mathf::Infinity, 0.02f);
  EXPECT_TRUE(Near(p2, {3, 4}, 0.01f));
}

TEST(VectorTest, RotateTowardsTurnsByAtMostTheGivenAngle) {
  const float quarter = Mathf::PI / 2;
  // Both limits bite: the turn stops at 45 of 90 degrees, and the length grows by 1 of the 2 units
  // between 1 and 3, giving length 2.
  const Vector3 halfway = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, quarter / 2, 1);
  EXPECT_TRUE(Near(halfway, Vector3(1, 0, 1).Normalized() * 2, 1e-4f));
  EXPECT_TRUE(
      Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, 10, 10), Vector3::right() * 3));
  // Opposite vectors leave the plane of the turn open, so only the angle from the start and the
  // length are checked, not the direction. A length step of 0 keeps the length at 1.
  const Vector3 fromBehind = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), quarter, 0);
  EXPECT_NEAR(Vector3::Angle(fromBehind, Vector3::forward()), 90.0f, 1e-3f);
  EXPECT_NEAR(fromBehind.Magnitude(), 1.0f, 1e-5f);
  // A zero vector has no direction to turn from, so it takes the target's at once and grows by the
  // allowed 0.5.
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::zero(), Vector3::up(), 1, 0.5f), {0, 0.5f, 0}));
}

}  // namespace
}  // namespace sv
