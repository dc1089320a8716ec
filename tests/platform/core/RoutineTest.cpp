/*
 * Checks when each kind of wait lets a coroutine go on, and what stops a routine for good.
 * Runner's routines write to the journal, often with the frame number, and the fixture steps the
 * scene, so an entry such as "scaled@5" pins the exact frame. StartRoutine runs the body at once
 * up to its first wait; tests that compare frame numbers therefore run one frame first and start
 * the routine during frame 1.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sv {
namespace {

using test::Journal;

// A behaviour whose routines write what they see into the journal.
class Runner : public Behaviour {
 public:
  explicit Runner(Journal& j) : j(j) {}
  Journal& j;

  Routine Scaled(double seconds) {
    co_await WaitForSeconds(seconds);
    j.push_back("scaled@" + std::to_string(Time::FrameCount()));
  }
  Routine Real(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    j.push_back("real@" + std::to_string(Time::FrameCount()));
  }
  Routine NextFrame() {
    j.push_back("before@" + std::to_string(Time::FrameCount()));
    co_await WaitForNextFrame();
    j.push_back("after@" + std::to_string(Time::FrameCount()));
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    j.push_back("eof");
  }
  Routine Forever() {
    for (;;) {
      co_await WaitForNextFrame();
      j.push_back("tick");
    }
  }
  Routine Inner() {
    j.push_back("inner start");
    co_await WaitForNextFrame();
    co_await WaitForNextFrame();
    j.push_back("inner end");
  }
  // Awaiting Inner starts it at once, within the same step, and Outer goes on only when Inner has
  // finished.
  Routine Outer() {
    j.push_back("outer start");
    co_await Inner();
    j.push_back("outer resumes@" + std::to_string(Time::FrameCount()));
  }

 protected:
  void LateUpdate() override {
    if (noteLate) j.push_back("late");
  }

 public:
  // Off by default, so that LateUpdate adds nothing to the journals of tests that look only at
  // routines.
  bool noteLate = false;
};

// The order of the members matters: the runner is built with a reference to j, and the scene,
// declared after j, is destroyed before it.
struct RoutineTest : ::testing::Test {
  Journal j;
  Scene scene;
  GameObject* go = scene.CreateGameObject("Runner");
  Runner* r = go->AddComponent<Runner>(j);
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
};

// 0.125 s frames add up to 0.5 s exactly on the fourth frame after the start: the wait ends on that
// frame, not one later (binary fractions, so no rounding hides an off-by-one).
TEST_F(RoutineTest, AScaledWaitResumesOnTheFrameWhoseTimeReachesItsDeadlineExactly) {
  scene.Frame(0.125f);  // frame 1
  r->StartRoutine("scaled", r->Scaled(0.5));
  Frames(3, 0.125f);  // frames 2..4: 0.375 s waited
  EXPECT_TRUE(j.empty());
  Frames(1, 0.125f);  // frame 5: exactly 0.5 s
  EXPECT_EQ(j, Journal{"scaled@5"});
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRunOn) {
  scene.Frame(0.1f);  // frame 1
  r->StartRoutine("scaled", r->Scaled(0.5));
  r->StartRoutine("real", r->Real(0.5));
  Time::SetTimeScale(0.0f);
  Frames(10);  // frames 2..11, one real second
  // Real time needs five frames of 0.1 s after frame 1, which is frame 6, whatever the time scale.
  EXPECT_EQ(j, Journal{"real@6"});
  Time::SetTimeScale(1.0f);
  // Frames 12 to 16 supply the full 0.5 s, since the ten frozen frames counted for nothing.
  Frames(5);
  EXPECT_EQ(j, (Journal{"real@6", "scaled@16"}));
}

TEST_F(RoutineTest, WaitForNextFrameResumesOnTheNextFrame) {
  scene.Frame(0.1f);
  r->StartRoutine(r->NextFrame());
  EXPECT_EQ(j, Journal{"before@1"}) << "a routine runs at once up to its first wait";
  Frames(2);
  EXPECT_EQ(j, (Journal{"before@1", "after@2"}));
}

TEST_F(RoutineTest, EndOfFrameWaitsRunAfterLateUpdate) {
  r->noteLate = true;
  scene.Frame(0.1f);
  // Removes the "late" entry of the first frame, so the list below shows one frame only.
  j.clear();
  r->StartRoutine(r->EndOfFrame());
  scene.Frame(0.1f);
  EXPECT_EQ(j, (Journal{"late", "eof"}));
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
  r->StartRoutine("a", r->Forever());
  r->StartRoutine("b", r->Forever());
  Frames(1);
  // Forever writes nothing when started and one tick per frame, so two routines give two entries
  // here, and the one left gives three over the next three frames.
  EXPECT_EQ(j.size(), 2u);
  r->StopRoutine("a");
  EXPECT_FALSE(r->IsRoutineRunning("a"));
  EXPECT_TRUE(r->IsRoutineRunning("b"));
  j.clear();
  Frames(3);
  EXPECT_EQ(j.size(), 3u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  GameObject* child = scene.CreateGameObject("Child", &go->GetTransform());
  auto* c = child->AddComponent<Runner>(j);
  c->StartRoutine("tick", c->Forever());
  go->SetActive(false);  // the parent: the child is inactive in the hierarchy too
  // Switching the parent back on does not revive the routine; it would have to be started again.
  go->SetActive(true);
  Frames(3);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(c->IsRoutineRunning("tick"));
}

// Routines depend on the object being active, not on the behaviour's enabled flag, so both frames
// still tick.
TEST_F(RoutineTest, DisablingTheBehaviourKeepsRoutinesRunning) {
  r->StartRoutine("tick", r->Forever());
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(j.size(), 2u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  // Must exist before the refused start, whose message it has to catch.
  LogCapture log;
  go->SetActive(false);
  r->StartRoutine("tick", r->Forever());
  EXPECT_FALSE(r->IsRoutineRunning("tick"));
  EXPECT_TRUE(log.Contains("not started"));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerContinues) {
  scene.Frame(0.1f);  // frame 1
  r->StartRoutine("outer", r->Outer());
  EXPECT_EQ(j, (Journal{"outer start", "inner start"}));
  Frames(2);  // frames 2 and 3
  // Inner waits for two frames and ends on frame 3, and Outer resumes on that same frame with no
  // extra one in between.
  EXPECT_EQ(j, (Journal{"outer start", "inner start", "inner end", "outer resumes@3"}));
  EXPECT_FALSE(r->IsRoutineRunning("outer"));
}

TEST_F(RoutineTest, StoppingTheCallerAlsoEndsTheNestedRoutine) {
  r->StartRoutine("outer", r->Outer());
  r->StopRoutine("outer");
  // Left running, the nested routine would have written "inner end" on the second of these frames.
  Frames(4);
  EXPECT_EQ(j, (Journal{"outer start", "inner start"}));
}

class SelfStopper : public Behaviour {
 public:
  int ticks = 0;
  Routine Loop() {
    for (;;) {
      ++ticks;
      if (ticks == 2) GetGameObject().SetActive(false);  // stops this very routine mid-step
      co_await WaitForNextFrame();
    }
  }
};

TEST(RoutineSelfStop, ARoutineMayDeactivateItsOwnObject) {
  Scene scene;
  auto* s = scene.CreateGameObject("S")->AddComponent<SelfStopper>();
  s->StartRoutine("loop", s->Loop());
  for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
  // The first tick comes from StartRoutine and the second from frame 1, where the routine switches
  // its object off. It still reaches its next wait, but is never resumed.
  EXPECT_EQ(s->ticks, 2);
}

TEST_F(RoutineTest, DestroyedOwnersRoutinesNeverResume) {
  r->StartRoutine("tick", r->Forever());
  Destroy(go);
  // The object lasts until the end of the first of these frames, yet its routine does not tick
  // even in that one.
  Frames(3);
  EXPECT_TRUE(j.empty());
}

}  // namespace
}  // namespace sv
