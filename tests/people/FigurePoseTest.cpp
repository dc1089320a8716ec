/*
 * Builds figures from the game's own people content, plays their animations and measures where the
 * bones end up. Most tests hold one figure at the origin of its own scene, set animator
 * parameters, advance time and compare bone positions in metres. The stride test steps the
 * animator directly to hit exact moments, while the others let scene frames drive it or read the
 * pose straight after building. The first-person arms are measured in the space of the head they
 * hang from.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PeopleTestContent.h"
#include "people/HumanBones.h"
#include "platform/core/Scene.h"

namespace sv::test {
namespace {

// One figure without a parent in a scene of its own, so world positions are also positions
// relative to the figure's origin. An empty controller name gives a figure without an animator.
struct FigureScene {
  FigureScene(std::string_view look, std::string_view controller) {
    figure = GamePeople().Build(scene, nullptr, "Person", look, controller);
    // EXPECT is used because GoogleTest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_NE(figure.Root, nullptr);
  }
  Vector3 At(std::string_view bone) const { return figure.Bones->Bone(bone)->Position(); }

  Scene scene;
  Figure figure;
};

TEST(FigurePose, TheHandFollowsItsArmWhileTheAnimatorRuns) {
  FigureScene t(PeopleNames::Paramedic, PeopleNames::PersonController);
  t.figure.Animation->SetBool(PeopleNames::Walking, true);
  Transform* hand = t.figure.Bones->Bone(HumanBones::HandL);
  const Transform* palm = hand->Find("Palm");
  ASSERT_NE(palm, nullptr);
  // Start values beyond any real position, so the first frame replaces both.
  float nearest = 1e9f, farthest = -1e9f;
  for (int frame = 0; frame < 60; ++frame) {
    t.scene.Frame(1.0f / 60.0f);
    const Vector3 shoulder = t.At(HumanBones::UpperArmL), elbow = t.At(HumanBones::LowerArmL);
    const Vector3 wrist = hand->Position();
    // Joints may turn but not stretch, so the distance between them has to equal the segment
    // length in each frame of the swing.
    EXPECT_NEAR(Vector3::Distance(shoulder, elbow), kUpperArmLength, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(elbow, wrist), kLowerArmLength, 1e-4f);
    // The hand's mesh rides on the hand bone.
    EXPECT_LT(Vector3::Distance(palm->Position(), hand->TransformPoint({0, -0.07f, 0})), 1e-4f);
    nearest = std::min(nearest, wrist.z);
    farthest = std::max(farthest, wrist.z);
  }
  EXPECT_EQ(t.figure.Animation->CurrentStateName(), "Walk");
  EXPECT_GT(farthest - nearest, 0.3f);  // the arm swung the hand back and forth
}

TEST(FigurePose, TheWalkingStrideMatchesSevenMetresASecond) {
  FigureScene t(PeopleNames::Paramedic, PeopleNames::PersonController);
  t.figure.Animation->SetBool(PeopleNames::Walking, true);
  // Each foot is down for a tenth of a second: the left from 0, the right from 0.3 s. While it is down
  // it must travel back under the figure as fast as the figure travels forward, at ankle height.
  for (auto [foot, landing] : {std::pair{HumanBones::FootL, 0.0f}, std::pair{HumanBones::FootR, 0.3f}}) {
    // Restarts the clip for each foot, so that the times below count from its beginning.
    t.figure.Animation->Play("Walk");
    // Both samples stay 12.5 ms inside the tenth of a second of contact: 0.0125 and 0.0875 s for
    // the left foot, 0.3125 and 0.3875 s for the right.
    t.figure.Animation->Advance(landing + 0.0125f);
    const Vector3 early = t.At(foot);
    t.figure.Animation->Advance(0.075f);
    const Vector3 late = t.At(foot);
    // At 7 m/s the foot moves back 0.525 m in 0.075 s. The tolerance of 0.5 m/s allows about 4 cm
    // of difference over that time.
    EXPECT_NEAR((late.z - early.z) / 0.075f, -7.0f, 0.5f) << foot;
    EXPECT_NEAR(early.y, 0.08f, 0.02f) << foot;
    EXPECT_NEAR(late.y, 0.08f, 0.02f) << foot;
  }
}

TEST(FigurePose, EachPoseOfTheGamesControllersPutsTheBodyWhereItBelongs) {
  {
    FigureScene t(PeopleNames::Paramedic, PeopleNames::PersonController);
    EXPECT_GT(t.At(HumanBones::Head).y, 1.5f);  // standing
  }
  {
    FigureScene t(PeopleNames::PatientLook, PeopleNames::PatientController);
    // No frame has run yet, so the build itself must already have put the figure into its starting
    // pose.
    EXPECT_EQ(t.figure.Animation->CurrentStateName(), "Injured");
    EXPECT_LT(t.At(HumanBones::Head).y, 0.4f);  // lying on the ground from the start
    EXPECT_LT(t.At(HumanBones::Head).z, -0.4f);  // head to -z, feet to +z
    EXPECT_GT(t.At(HumanBones::FootR).z, 0.6f);
    t.figure.Animation->SetBool(PeopleNames::Laying, true);
    // Two seconds let the change to Laying finish before the state's name is read. The change to
    // OnStretcher below has to be done within a single frame.
    for (int i = 0; i < 60; ++i) t.scene.Frame(1.0f / 30.0f);
    EXPECT_EQ(t.figure.Animation->CurrentStateName(), "Laying");
    EXPECT_LT(t.At(HumanBones::Head).y, 0.4f);
    t.figure.Animation->SetBool(PeopleNames::OnStretcher, true);
    t.scene.Frame(1.0f / 30.0f);
    EXPECT_EQ(t.figure.Animation->CurrentStateName(), "OnStretcher");
  }
  {
    FigureScene t(PeopleNames::Paramedic, PeopleNames::DriverController);
    EXPECT_NEAR(t.At(HumanBones::Hips).y, 0.5f, 0.01f);  // on the seat
    for (auto [shoulder, hand] : {std::pair{HumanBones::UpperArmL, HumanBones::HandL},
                                  std::pair{HumanBones::UpperArmR, HumanBones::HandR}}) {
      // From shoulder to hand, so the check does not depend on where the seat puts the body:
      // forward is +z, and a negative y means the hands are below the shoulders.
      const Vector3 reach = t.At(hand) - t.At(shoulder);
      EXPECT_GT(reach.z, 0.35f);  // hands forward, at the wheel
      EXPECT_LT(reach.y, 0.0f);
    }
    EXPECT_GT(t.At(HumanBones::LowerLegL).z, 0.35f);  // knees forward
  }
}

TEST(FigurePose, ALooksHeightScalesTheWholeFigure) {
  FigureScene t(PeopleNames::Firefighter, "");
  const float height = GamePeople().FindLook(PeopleNames::Firefighter)->Height;
  EXPECT_EQ(t.figure.Animation, nullptr);
  // The hips stand at 0.95 m for a height of 1, so a look of height 1.1 would have them at 1.045
  // m. The height is read from the content, so the look may be changed freely.
  EXPECT_NEAR(t.At(HumanBones::Hips).y, 0.95f * height, 1e-4f);
}

TEST(FigurePose, TheFirstPersonArmsHoldTheHandsAheadOfTheEyes) {
  Scene scene;
  GameObject* head = scene.CreateGameObject("Head");
  // Away from the origin and turned a quarter, so that forward is world +x. Arms that ignored the
  // head's position or rotation would miss the ranges below.
  head->GetTransform().SetPositionAndRotation({5, 1.5f, 5}, Quaternion::Euler(0, 90, 0));
  const Figure arms = GamePeople().BuildFirstPersonArms(head->GetTransform(), PeopleNames::Paramedic);
  ASSERT_NE(arms.Animation, nullptr);
  scene.Frame(0.1f);
  for (std::string_view hand : {HumanBones::HandL, HumanBones::HandR}) {
    const Vector3 local = head->GetTransform().InverseTransformPoint(arms.Bones->Bone(hand)->Position());
    EXPECT_GT(local.z, 0.35f) << hand;
    EXPECT_LT(local.z, 0.6f) << hand;
    EXPECT_LT(local.y, -0.1f) << hand;
    EXPECT_LT(std::abs(local.x), 0.2f) << hand;
  }
}

}  // namespace
}  // namespace sv::test
