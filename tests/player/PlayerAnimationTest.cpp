// The first-person treatment animations: a trigger starts one, its keys pause it for a mini-game and end
// it, and the walker's arms and tools hang under the head the camera follows.

#include <gtest/gtest.h>

#include "OnFootScene.h"
#include "medical/QTEManager.h"
#include "people/HumanBones.h"
#include "people/PeopleLibrary.h"
#include "people/PeopleTestContent.h"
#include "platform/anim/AnimationClipFile.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerFile.h"
#include "platform/core/Log.h"

namespace sv::test {
namespace {

// A treatment as the content would have it: the MED_KIT trigger plays a two-second clip that pauses for
// the "Heart" mini-game half a second in and ends itself at 1.5 s.
std::shared_ptr<const AnimatorController> TreatmentController() {
  const AnimationContentRules rules = PeopleLibrary::AnimationRules();
  const AnimationClipLoad clip = ParseAnimationClip(
      R"({"version": 1, "skeleton": "Arms", "length": 2.0,
          "tracks": [{"bone": "LowerArm_R", "rotation": [[0, [-22, 0, 0]], [2.0, [-60, 0, 0]]]}],
          "events": [{"time": 0.5, "operation": "PauseAnimatingForQTE", "argument": "Heart"},
                     {"time": 1.5, "operation": "AnimationComplete"}]})",
      "MedKit.clip.json", "MedKit", rules);
  EXPECT_TRUE(clip.Ok()) << clip.Error;
  const AnimationClipLoad idle = ParseAnimationClip(
      R"({"version": 1, "skeleton": "Arms", "length": 1.0, "loop": true})", "Idle.clip.json", "Idle", rules);
  const AnimatorControllerLoad controller = ParseAnimatorController(
      R"({"version": 1, "skeleton": "Arms", "parameters": [{"name": "MED_KIT", "type": "trigger"}],
          "states": [{"name": "Idle", "clip": "Idle"}, {"name": "MedKit", "clip": "MedKit"}],
          "transitions": [{"from": "AnyState", "to": "MedKit", "conditions": [{"parameter": "MED_KIT"}],
                           "duration": 0, "canTransitionToSelf": false}]})",
      "Arms.controller.json", "Arms",
      [&](std::string_view name) { return name == "MedKit" ? clip.Clip : idle.Clip; }, rules);
  EXPECT_TRUE(controller.Ok()) << controller.Error;
  return controller.Controller;
}

class PlayerAnimationTest : public ::testing::Test {
 protected:
  OnFootScene t{&GamePeople()};
  QTEManager* qte = t.scene.CreateGameObject("QTE")->AddComponent<QTEManager>();
  Animator& Arms() { return *t.player.Arms.Animation; }
};

TEST_F(PlayerAnimationTest, ATreatmentPlaysPausesForItsMiniGameAndEndsItself) {
  ASSERT_EQ(t.Handler().Animator.Get(), t.player.Arms.Animation);
  EXPECT_FALSE(t.Handler().AnimatorEnabled());  // still until a treatment plays
  Arms().SetController(TreatmentController());

  t.Handler().TriggerAnimation("MED_KIT");
  EXPECT_TRUE(t.Handler().AnimatorEnabled());
  t.Stand(30);  // 0.6 s: past the pause key
  EXPECT_EQ(Arms().CurrentStateName(), "MedKit");
  EXPECT_EQ(Arms().Speed(), 0.0f);
  EXPECT_EQ(qte->QTEComplete.Count(), 1u);
  const float frozenAt = Arms().NormalizedTime();
  t.Stand(100);  // however long the mini-game takes
  EXPECT_EQ(Arms().NormalizedTime(), frozenAt);
  EXPECT_TRUE(t.Handler().AnimatorEnabled());

  qte->FinishQTE();  // won
  EXPECT_EQ(Arms().Speed(), 1.0f);
  t.Stand(30);
  EXPECT_GT(Arms().NormalizedTime(), frozenAt);
  t.Stand(30);  // past the last key
  EXPECT_FALSE(t.Handler().AnimatorEnabled());
}

TEST_F(PlayerAnimationTest, ATreatmentTheAnimationsLackChangesNothing) {
  LogCapture log;
  t.Handler().TriggerAnimation("STRETCHER");  // the stretcher is pushed, not played as a treatment
  EXPECT_FALSE(t.Handler().AnimatorEnabled());
  EXPECT_EQ(log.Count("player: the first-person animations have no trigger \"STRETCHER\""), 1);
}

TEST_F(PlayerAnimationTest, ArmsAndToolsHangInFrontOfTheEyesAndTurnWithTheView) {
  ASSERT_NE(t.player.Arms.Root, nullptr);
  EXPECT_TRUE(t.player.Arms.Root->GetTransform().IsChildOf(*t.player.Head));
  for (const char* tool : {"MED_KIT", "DEFIBRILLATOR", "SYRINGE", "OXYGEN"}) {
    GameObject* object = t.player.Tools.Find(tool);
    ASSERT_NE(object, nullptr) << tool;
    EXPECT_FALSE(object->ActiveSelf()) << tool;  // shown when taken in hand
    EXPECT_TRUE(object->GetTransform().IsChildOf(*t.player.Arms.Bones->Bone(HumanBones::HandR))) << tool;
  }
  EXPECT_EQ(t.player.Tools.Find("NONE"), nullptr);
  // Wherever the player looks, the right hand is ahead of the eyes, low and to the right.
  for (Vector3 view : {Vector3{0, 0, 0}, Vector3{40, 120, 0}, Vector3{-60, -30, 0}}) {
    t.Eyes().SetEulerAngles(view);
    const Vector3 hand =
        t.player.Head->InverseTransformPoint(t.player.Arms.Bones->Bone(HumanBones::HandR)->Position());
    EXPECT_GT(hand.z, 0.3f);
    EXPECT_LT(hand.y, 0.0f);
    EXPECT_GT(hand.x, 0.0f);
  }
}

}  // namespace
}  // namespace sv::test
