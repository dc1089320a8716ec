/*
 * Solves a fixed straight arm for a set of targets and checks where the elbow and hand end up. The
 * bones are turned again by the returned rotations, so the reported points and the rotations have
 * to agree. Reachable targets must be met, the pole picks the side of the bend, and targets out of
 * range are only approached. The last test runs the solve on scene transforms under a turned
 * parent, where local and world space differ.
 */
#include <gtest/gtest.h>

#include "platform/anim/TwoBoneIk.h"
#include "platform/core/Scene.h"

namespace sv {
namespace {

// An arm hanging straight down: 0.30 m upper arm, 0.25 m forearm.
const TwoBoneIkPose kArm{{0, 0, 0}, {0, -0.30f, 0}, {0, -0.55f, 0}, Quaternion::Identity(), Quaternion::Identity()};
// Has length 1.41, so the solver is also exercised with a pole that is not normalised.
const Vector3 kOutAndDown{1, -1, 0};

TEST(TwoBoneIk, AReachableTargetIsReachedWithinAMillimetreAndTheBonesKeepTheirLength) {
  // The hand can reach from 0.30 - 0.25 = 0.05 m to 0.30 + 0.25 = 0.55 m. The target at 0.06 m
  // sits just inside the near limit and the one at 0.55 m exactly on the far one.
  const Vector3 targets[] = {{0.2f, -0.2f, 0.3f}, {0, 0, 0.5f}, {0.1f, -0.3f, 0.1f}, {0.06f, 0, 0}, {0, 0, 0.55f},
                             {-0.3f, 0.2f, 0.1f}};
  for (Vector3 target : targets) {
    const TwoBoneIkResult r = SolveTwoBoneIk(kArm, target, kOutAndDown);
    EXPECT_TRUE(r.Reached);
    EXPECT_LT(Vector3::Distance(r.End, target), 0.001f) << target.x << " " << target.y << " " << target.z;
    // The rotations carry the bones there, not just the reported points.
    const Vector3 elbow = kArm.Upper + r.UpperRotation * (kArm.Lower - kArm.Upper);
    // LowerRotation is applied without UpperRotation, so both rotations are in the space of the
    // pose and the forearm's is not relative to the upper arm.
    const Vector3 hand = elbow + r.LowerRotation * (kArm.End - kArm.Lower);
    EXPECT_LT(Vector3::Distance(elbow, r.Lower), 1e-4f);
    EXPECT_LT(Vector3::Distance(hand, target), 0.001f);
  }
}

TEST(TwoBoneIk, TheElbowBendsTowardsThePole) {
  // Lies 0.36 m away in the plane x = 0, so the elbow has to bend by about 0.21 m and only the
  // pole decides to which side.
  const Vector3 target{0, -0.2f, 0.3f};
  for (Vector3 pole : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}}) {
    const TwoBoneIkResult r = SolveTwoBoneIk(kArm, target, pole);
    EXPECT_GT(Vector3::Dot(r.Lower - kArm.Upper, pole), 0.05f);
  }
}

TEST(TwoBoneIk, AnUnreachableTargetIsReachedForAlongTheStraightArm) {
  struct Case {
    Vector3 target;
    float reach;  // how far from the shoulder the hand ends
  };
  // The first two are too far and stop at the full 0.55 m. The third is 0.01 m from the shoulder,
  // nearer than the arm can fold, so the hand stays 0.05 m out.
  const Case cases[] = {{{0, 0, 2}, 0.55f}, {{1, 1, 1}, 0.55f}, {{0.01f, 0, 0}, 0.05f}};
  for (const Case& c : cases) {
    const TwoBoneIkResult r = SolveTwoBoneIk(kArm, c.target, kOutAndDown);
    EXPECT_FALSE(r.Reached);
    const Vector3 along = c.target.Normalized();
    EXPECT_LT(Vector3::Distance(r.End, along * c.reach), 1e-4f);
    const Vector3 hand = r.Lower + r.LowerRotation * (kArm.End - kArm.Lower);
    EXPECT_LT(Vector3::Distance(hand, r.End), 1e-4f);
  }
  // Out of reach the arm is straight: the elbow lies on the line too.
  const TwoBoneIkResult far = SolveTwoBoneIk(kArm, {0, 0, 2}, kOutAndDown);
  EXPECT_LT(Vector3::Distance(far.Lower, {0, 0, 0.30f}), 1e-4f);
}

TEST(TwoBoneIk, AppliedToBonesUnderATurnedFigureTheHandLandsOnTheTarget) {
  Scene scene;
  GameObject* figure = scene.CreateGameObject("Figure");
  figure->GetTransform().SetPositionAndRotation({3, 1, -2}, Quaternion::Euler(0, 30, 0));
  GameObject* upper = scene.CreateGameObject("UpperArm_L", &figure->GetTransform());
  upper->GetTransform().SetLocalPosition({-0.2f, 1.4f, 0});
  GameObject* lower = scene.CreateGameObject("LowerArm_L", &upper->GetTransform());
  lower->GetTransform().SetLocalPosition({0, -0.3f, 0});
  GameObject* hand = scene.CreateGameObject("Hand_L", &lower->GetTransform());
  hand->GetTransform().SetLocalPosition({0, -0.25f, 0});
  // About 0.41 m from the shoulder, well within reach, and converted to world space like the pole
  // below.
  const Vector3 target = figure->GetTransform().TransformPoint({-0.15f, 1.3f, 0.4f});
  EXPECT_TRUE(ApplyTwoBoneIk(upper->GetTransform(), lower->GetTransform(), hand->GetTransform(), target,
                             figure->GetTransform().TransformDirection({-1, -1, 0})));
  EXPECT_LT(Vector3::Distance(hand->GetTransform().Position(), target), 0.001f);
}

}  // namespace
}  // namespace sv
