/*
 * Checks when clip events call their operations as an Animator is advanced by steps that cross,
 * touch or far overshoot them. A test puts a one-state swing clip on an object, moves time with
 * Advance or with whole scene frames, and mostly reads the calls an EventRecorder kept. Handlers
 * can also act back on the animator in the middle of a step, by freezing or disabling it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AnimTestScene.h"
#include "platform/core/Log.h"

namespace sv::test {
namespace {

TEST(AnimatorEvents, AnEventFiresOncePerPassHoweverTheFramesFall) {
  struct Case {
    const char* name;
    std::vector<float> steps;
  };
  // The steps of a row add up to more than 0.5, so one call is due in each. In the 0.25 row the
  // second step ends exactly on the event and the third starts there, and only one of the two may
  // count it.
  const Case cases[] = {
      {"small frames", std::vector<float>(12, 0.1f)},
      {"one frame across the event", {0.9f}},
      {"a frame ending on the event", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}},
      {"empty frames on the event", {0.5f, 0.0f, 0.0f, 0.3f}},
      {"a frame far longer than the clip", {10.0f}},
  };
  for (const Case& c : cases) {
    AnimTestScene t(OneState(SwingClip(0, 60, false, R"([{"time": 0.5, "operation": "Mark"}])")));
    for (float step : c.steps) t.animator->Advance(step);
    EXPECT_EQ(t.recorder->Count("Mark"), 1) << c.name;
  }
}

TEST(AnimatorEvents, LoopingClipsFireAgainEachPass) {
  AnimTestScene t(OneState(SwingClip(0, 60, true,
                                     R"([{"time": 0, "operation": "Say", "argument": "start"},
                                         {"time": 0.9, "operation": "Say", "argument": "late"}])")));
  t.animator->Advance(0.95f);  // 0 and 0.9 of the first pass
  EXPECT_EQ(t.recorder->Calls, (std::vector<std::string>{"Say start", "Say late"}));
  t.animator->Advance(0.1f);  // across the wrap: the second pass starts
  EXPECT_EQ(t.recorder->Count("Say start"), 2);
  t.animator->Advance(3.0f);  // to 4.05: three more passes in one step, each event once in each
  // Starts at 2, 3 and 4 join the two already recorded; 1.9, 2.9 and 3.9 join the one late call.
  EXPECT_EQ(t.recorder->Count("Say start"), 5);
  EXPECT_EQ(t.recorder->Count("Say late"), 4);
  // In playing order, not grouped by event.
  EXPECT_EQ(t.recorder->Calls.back(), "Say start");
  EXPECT_EQ(t.recorder->Calls[t.recorder->Calls.size() - 2], "Say late");
}

TEST(AnimatorEvents, SpeedChangesNeitherSkipNorRepeatAnEvent) {
  AnimTestScene t(OneState(SwingClip(0, 60, false, R"([{"time": 0.5, "operation": "Mark"}])")));
  t.animator->SetSpeed(0.25f);
  t.animator->Advance(1.6f);  // clip time 0.4
  EXPECT_EQ(t.recorder->Count("Mark"), 0);
  t.animator->SetSpeed(4.0f);
  t.animator->Advance(0.05f);  // 0.6: across it at the new speed
  EXPECT_EQ(t.recorder->Count("Mark"), 1);
  // The frozen second adds no clip time; the next one carries on from 0.6 and runs past the end,
  // with the event already behind it.
  t.animator->SetSpeed(0.0f);
  t.animator->Advance(1.0f);
  t.animator->SetSpeed(1.0f);
  t.animator->Advance(1.0f);
  EXPECT_EQ(t.recorder->Count("Mark"), 1);
}

TEST(AnimatorEvents, APauseEventFreezesTheClipRightThereEvenInALongFrame) {
  AnimTestScene t(OneState(SwingClip(0, 60, false,
                                     R"([{"time": 0.4, "operation": "Pause", "argument": "Heart"},
                                         {"time": 0.7, "operation": "Mark"}])")));
  // The handler sets the speed to 0 in the middle of this step, so the 0.6 s left are dropped and
  // the event at 0.7 is not reached.
  t.animator->Advance(1.0f);
  EXPECT_EQ(t.recorder->Calls, (std::vector<std::string>{"Pause Heart"}));
  EXPECT_FLOAT_EQ(t.animator->NormalizedTime(), 0.4f);
  EXPECT_NEAR(t.ArmAngle(), 24.0f, 0.01f);  // the pose of 0.4 s
  for (int i = 0; i < 30; ++i) t.scene.Frame(0.1f);  // frozen through frames
  EXPECT_NEAR(t.ArmAngle(), 24.0f, 0.01f);
  EXPECT_FLOAT_EQ(t.animator->NormalizedTime(), 0.4f);

  t.animator->SetSpeed(1.0f);  // the mini-game was won
  // Clip time 0.6, short of 0.7; the next step reaches 0.8. Resuming from 0.4 must not call Pause
  // again.
  t.animator->Advance(0.2f);
  EXPECT_EQ(t.recorder->Count("Mark"), 0);
  t.animator->Advance(0.2f);
  EXPECT_EQ(t.recorder->Calls, (std::vector<std::string>{"Pause Heart", "Mark"}));
}

TEST(AnimatorEvents, AHandlerThatDisablesTheAnimatorLeavesThePoseAlone) {
  AnimTestScene t(OneState(SwingClip(0, 60, false, R"([{"time": 1, "operation": "Complete"}])")));
  t.scene.Frame(0.5f);
  // 0.5 plus two frames of 0.25 reach the event at 1; the limit of five keeps a failure from
  // looping forever.
  for (int i = 0; i < 5 && t.animator->Enabled(); ++i) t.scene.Frame(0.25f);
  ASSERT_FALSE(t.animator->Enabled());
  EXPECT_EQ(t.recorder->Count("Complete"), 1);
  t.arm->SetLocalRotation(Quaternion::Euler(-20, 0, 0));  // someone else poses the arm now
  for (int i = 0; i < 10; ++i) t.scene.Frame(0.1f);
  EXPECT_NEAR(t.ArmAngle(), -20.0f, 0.01f);
}

TEST(AnimatorEvents, OperationsAreFoundOnTheObjectOrAboveIt) {
  Scene scene;
  GameObject* owner = scene.CreateGameObject("Player");
  auto* recorder = owner->AddComponent<EventRecorder>();
  // The animator sits on this child while the recorder is on its parent, so the operation has to
  // be looked up along the ancestors.
  GameObject* arms = scene.CreateGameObject("Arms", &owner->GetTransform());
  Skeleton::Build(*arms, TestRules().Skeletons[0]);
  auto* animator = arms->AddComponent<Animator>(OneState(SwingClip(0, 60, false, R"([{"time": 0.5, "operation": "Mark"}])")));
  animator->Advance(1.0f);
  EXPECT_EQ(recorder->Count("Mark"), 1);
}

TEST(AnimatorEvents, AnEventNoComponentTakesIsLoggedOnceAndSkipped) {
  Scene scene;
  GameObject* root = scene.CreateGameObject("Bystander");
  Skeleton::Build(*root, TestRules().Skeletons[0]);
  auto* animator = root->AddComponent<Animator>(OneState(SwingClip(0, 60, true, R"([{"time": 0.5, "operation": "Mark"}])")));
  LogCapture log;
  // Passes the event at 0.5, 1.5 and 2.5, yet one message is expected. The step ends exactly on a
  // wrap, where the arm is back at 0°.
  animator->Advance(3.0f);
  EXPECT_EQ(log.Count("anim: Bystander: no component takes the animation event \"Mark\""), 1);
  EXPECT_NEAR(root->GetTransform().Find("Arm")->LocalEulerAngles().x, 0.0f, 0.01f);  // the pose went on
}

}  // namespace
}  // namespace sv::test
