/*
 * Plays a small state graph and a single swing, and checks which state the Animator is in, how far
 * a cross-fade has come and what arm angle results. Parameters are set first and take effect at
 * the next Advance or scene frame, provided the speed is not zero. The clips hold or swing the arm
 * by known angles, so progress can be read from the pose. Whole frames are used where disabling,
 * time scale or the order within a frame matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AnimTestScene.h"
#include "platform/core/Log.h"

namespace sv::test {
namespace {

// A single key at time 0 holds the arm at `angle` for the whole clip, so in a fade between two
// such clips the pose depends on the weight alone.
std::string HoldClip(float angle, bool loop) {
  return R"({"version": 1, "skeleton": "Test", "length": 1, "loop": )" + std::string(loop ? "true" : "false") +
         R"(, "tracks": [{"bone": "Arm", "rotation": [[0, [)" + std::to_string(angle) + R"(, 0, 0]]]}]})";
}

// Idle holds the arm at 0°, Walk at 60°; Wave swings it to -60° once, then goes back to Idle.
std::shared_ptr<const AnimatorController> Graph() {
  const ClipSet clips{{"Low", ClipFrom(HoldClip(0, true), "Low")},
                       {"High", ClipFrom(HoldClip(60, true), "High")},
                       {"Wave", ClipFrom(SwingClip(0, -60, false), "Wave")}};
  // "Wave" names a clip, a state and a trigger here, which are looked up separately. Its AnyState
  // transition has duration 0, a hard cut, so the wave's own pose shows at once.
  return ControllerFrom(R"({"version": 1, "skeleton": "Test",
    "parameters": [{"name": "Walking", "type": "bool"}, {"name": "Wave", "type": "trigger"}],
    "states": [{"name": "Idle", "clip": "Low"}, {"name": "Walk", "clip": "High"}, {"name": "Wave", "clip": "Wave"}],
    "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "is": true}], "duration": 0.4},
      {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "is": false}], "duration": 0.4},
      {"from": "AnyState", "to": "Wave", "conditions": [{"parameter": "Wave"}], "duration": 0},
      {"from": "Wave", "to": "Idle", "exitTime": 1, "duration": 0.2}]})",
                        clips);
}

TEST(AnimatorStates, ABoolCrossFadesOverTheTransitionsDuration) {
  AnimTestScene t(Graph());
  t.animator->Advance(0.5f);
  EXPECT_EQ(t.animator->CurrentStateName(), "Idle");
  t.animator->SetBool("Walking", true);
  struct Step {
    float advance, weight, angle;
  };
  // The step of 0 starts the fade at weight 0. After that 0.1 / 0.4 = 0.25 and 0.25 × 60° = 15°;
  // the last step makes 0.5 s in all, past the 0.4, and the weight stops at 1.
  const Step steps[] = {{0.0f, 0.0f, 0.0f}, {0.1f, 0.25f, 15.0f}, {0.1f, 0.5f, 30.0f}, {0.3f, 1.0f, 60.0f}};
  for (const Step& s : steps) {
    t.animator->Advance(s.advance);
    EXPECT_EQ(t.animator->CurrentStateName(), "Walk");
    EXPECT_NEAR(t.animator->TransitionWeight(), s.weight, 1e-5f) << "after " << s.advance;
    EXPECT_NEAR(t.ArmAngle(), s.angle, 0.01f);
  }
  EXPECT_FALSE(t.animator->IsInTransition());
}

TEST(AnimatorStates, ATriggerIsConsumedByTheOneTransitionItStarts) {
  AnimTestScene t(Graph());
  t.animator->SetTrigger("Wave");
  t.animator->SetTrigger("Wave");  // set twice before the animator ran: still one wave
  t.animator->Advance(0.25f);
  EXPECT_EQ(t.animator->CurrentStateName(), "Wave");
  EXPECT_FALSE(t.animator->IsTriggerSet("Wave"));
  t.animator->Advance(0.25f);
  EXPECT_FLOAT_EQ(t.animator->NormalizedTime(), 0.5f);  // not restarted by a stale trigger
  t.animator->SetTrigger("Wave");  // a new one restarts it from any state, itself included
  // A step of no length still evaluates the transitions.
  t.animator->Advance(0.0f);
  EXPECT_FLOAT_EQ(t.animator->NormalizedTime(), 0.0f);
}

TEST(AnimatorStates, AnExitTimeTransitionStartsExactlyAtItsTime) {
  AnimTestScene t(Graph());
  t.animator->SetTrigger("Wave");
  t.animator->Advance(0.0f);
  t.animator->Advance(1.1f);  // the wave ends at 1.0; 0.1 s into the 0.2 s fade back
  EXPECT_EQ(t.animator->CurrentStateName(), "Idle");
  // The fade gets the 0.1 s left over after the exit time, so 0.1 / 0.2 = 0.5. Had it begun at the
  // end of the step, the weight would be 0.
  EXPECT_NEAR(t.animator->TransitionWeight(), 0.5f, 1e-5f);
  EXPECT_NEAR(t.ArmAngle(), -30.0f, 0.01f);  // halfway from the wave's last pose to Idle's
}

TEST(AnimatorStates, SpeedZeroFreezesACrossFadeMidway) {
  AnimTestScene t(Graph());
  t.animator->SetBool("Walking", true);
  // Half of the 0.4 s fade, hence the weight of 0.5 and the 30° expected below.
  t.animator->Advance(0.2f);
  t.animator->SetSpeed(0.0f);
  t.animator->SetBool("Walking", false);  // no transition is taken while frozen
  for (int i = 0; i < 20; ++i) t.scene.Frame(0.1f);
  EXPECT_EQ(t.animator->CurrentStateName(), "Walk");
  EXPECT_NEAR(t.animator->TransitionWeight(), 0.5f, 1e-5f);
  EXPECT_NEAR(t.ArmAngle(), 30.0f, 0.01f);
}

TEST(AnimatorStates, AFrozenAnimatorKeepsATriggerForWhenItResumes) {
  AnimTestScene t(Graph());
  t.animator->SetSpeed(0.0f);
  t.animator->SetTrigger("Wave");
  for (int i = 0; i < 5; ++i) t.scene.Frame(0.1f);
  EXPECT_EQ(t.animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(t.animator->IsTriggerSet("Wave"));
  t.animator->SetSpeed(1.0f);
  t.scene.Frame(0.1f);
  EXPECT_EQ(t.animator->CurrentStateName(), "Wave");
}

TEST(AnimatorStates, ADisabledAnimatorKeepsItsPoseAndGoesOnWhereItStopped) {
  AnimTestScene t(OneStateSwing());
  t.scene.Frame(0.25f);
  EXPECT_NEAR(t.ArmAngle(), 15.0f, 0.01f);
  t.animator->SetEnabled(false);
  // These 2.5 s do not count: the next enabled frame takes the clip from 0.25 to 0.5, which is
  // 30°.
  for (int i = 0; i < 10; ++i) t.scene.Frame(0.25f);
  EXPECT_NEAR(t.ArmAngle(), 15.0f, 0.01f);
  t.animator->SetEnabled(true);
  t.scene.Frame(0.25f);
  EXPECT_NEAR(t.ArmAngle(), 30.0f, 0.01f);
}

// Reads the arm in its Update and LateUpdate, as game code does.
class ArmProbe : public Behaviour {
 public:
  Transform* Arm = nullptr;
  float SeenInUpdate = 0, SeenInLateUpdate = 0;

 protected:
  void Update() override { SeenInUpdate = Arm->LocalEulerAngles().x; }
  void LateUpdate() override { SeenInLateUpdate = Arm->LocalEulerAngles().x; }
};

TEST(AnimatorStates, ThePoseIsInPlaceAfterUpdateAndBeforeLateUpdate) {
  AnimTestScene t(OneStateSwing());
  auto* probe = t.scene.CreateGameObject("Probe")->AddComponent<ArmProbe>();
  // Must be set before the first frame, since both callbacks dereference it.
  probe->Arm = t.arm;
  // Update runs before the animator and sees the previous frame's pose, LateUpdate runs after it
  // and sees this frame's: 0° and 15° here, then 15° and 30°.
  t.scene.Frame(0.25f);
  EXPECT_NEAR(probe->SeenInUpdate, 0.0f, 0.01f);
  EXPECT_NEAR(probe->SeenInLateUpdate, 15.0f, 0.01f);
  t.scene.Frame(0.25f);
  EXPECT_NEAR(probe->SeenInUpdate, 15.0f, 0.01f);
  EXPECT_NEAR(probe->SeenInLateUpdate, 30.0f, 0.01f);
}

TEST(AnimatorStates, TimeIsScaledGameTime) {
  AnimTestScene t(OneStateSwing());
  Time::SetTimeScale(0.5f);
  t.scene.Frame(0.2f);
  // The scale is global, so it is put back before later tests run.
  Time::SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(t.animator->NormalizedTime(), 0.1f);
}

TEST(AnimatorStates, AnUnknownParameterIsLoggedOnceAndIgnored) {
  AnimTestScene t(Graph());
  LogCapture log;
  t.animator->SetBool("Running", true);
  t.animator->SetBool("Running", true);
  t.animator->SetTrigger("Walking");  // a bool, not a trigger
  EXPECT_EQ(log.Count("anim: Figure: the controller \"Test\" has no bool \"Running\""), 1);
  EXPECT_EQ(log.Count("has no trigger \"Walking\""), 1);
  // The rejected SetTrigger must not have switched on the bool of that name.
  EXPECT_FALSE(t.animator->GetBool("Walking"));
}

}  // namespace
}  // namespace sv::test
