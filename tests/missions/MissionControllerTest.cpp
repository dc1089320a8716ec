// The call cycle and the clock: the first job without a call, the waits before each call, accepting
// and declining, the countdown shown as the patient's heart rate, crash penalties, losing and reviving.

#include <gtest/gtest.h>

#include <cmath>

#include "MissionTestScene.h"
#include "platform/audio/AudioClip.h"

namespace sv::test {
namespace {

// Drives the mission controller through its call cycle in a simulated scene: a job starts, ends
// when its zone is tripped, and frames are stepped until the next call, which is then accepted or
// declined. Cycle builds the scene, the zone and the one-walk job in that order, because the job's
// lambda uses the two before it; the constructor then runs a frame with the job set already in
// place. Some tests write controller fields directly to reach a clock or crash state without
// playing up to it.
struct Cycle {
  MissionTestScene t;
  Cycle() { t.scene.Frame(MissionTestScene::Dt); }
  MissionController& c() { return *t.controller; }
  NewAmbulanceMissionManager& m() { return *t.manager; }

  /// One job with a single walk to `zone`, in its own set.
  MissionTrigger* zone = t.Zone("Scene");
  std::shared_ptr<AmbulanceMission> job = [this] {
    JobBuilder builder("walk");
    builder.Walk(zone);
    auto built = builder.Build();
    t.AddSet("walks", {built});
    return built;
  }();

  // One frame with the zone triggered passes the walk, and as that is the last step the job ends.
  // The flag is cleared afterwards because later jobs in the same cycle reuse this zone and would
  // otherwise find it already entered.
  void FinishJob() {
    zone->triggered = true;
    t.Frames(1);
    zone->triggered = false;
  }
  bool PromptShown() const { return t.prompt->ActiveSelf(); }
  /// Seconds of whole frames until the prompt shows, up to `limit`.
  float SecondsUntilPrompt(float limit) {
    float waited = 0.0f;
    // A prompt that is already up gives 0. If none comes, the loop stops at the limit, so the
    // comparison fails instead of hanging.
    while (!PromptShown() && waited < limit) {
      t.Frames(1);
      waited += MissionTestScene::Dt;
    }
    return waited;
  }
};

TEST(MissionController, EnteringAMapStartsAJobAtOnceWithoutACall) {
  Cycle y;
  y.c().StartMissionController();
  EXPECT_TRUE(y.c().InMission());
  EXPECT_FALSE(y.PromptShown());
  EXPECT_TRUE(y.t.monitor.container->ActiveSelf());
  EXPECT_TRUE(y.c().IsRoutineRunning(MissionController::CountdownRoutine));
  EXPECT_FALSE(y.c().IsRoutineRunning(MissionController::WaitRoutine));
}

TEST(MissionController, TheFirstCallComes20SecondsAfterTheFirstJobAndEveryLaterOne30) {
  Cycle y;
  y.c().StartMissionController();
  y.FinishJob();
  EXPECT_FALSE(y.c().InMission());
  EXPECT_FALSE(y.t.monitor.container->ActiveSelf());
  EXPECT_FLOAT_EQ(y.SecondsUntilPrompt(60.0f), 20.0f);
  EXPECT_EQ(y.t.promptLabel->Text(), "Call for walk");
  EXPECT_EQ(y.m().preparedMission, y.job);
  // The call comes over the radio.
  const AudioSource& radio = y.c().MissionPromptAudioSource->Source();
  ASSERT_TRUE(radio.Clip());
  EXPECT_EQ(radio.Clip()->Name(), "RadioCall walk");
  EXPECT_TRUE(radio.IsPlaying());

  // The first call is used up by now, so the wait after this decline and the one after the
  // accepted job below are both the longer 30 seconds.
  y.c().OnMissionDecline();
  EXPECT_FALSE(y.PromptShown());
  EXPECT_FLOAT_EQ(y.SecondsUntilPrompt(60.0f), 30.0f);

  y.c().AcceptMission();
  EXPECT_TRUE(y.c().InMission());
  EXPECT_FALSE(y.PromptShown());
  y.FinishJob();
  EXPECT_FLOAT_EQ(y.SecondsUntilPrompt(60.0f), 30.0f);
}

TEST(MissionController, DeveloperModeBringsCallsAfterThreeSeconds) {
  Cycle y;
  // Set before the start so that the first wait uses it too. It replaces both waits, and turning
  // it off restores 20 and 30.
  y.c().ForceSetDebugMissionWaitTime(true);
  y.c().StartMissionController();
  y.FinishJob();
  EXPECT_FLOAT_EQ(y.SecondsUntilPrompt(60.0f), 3.0f);
  y.c().OnMissionDecline();
  EXPECT_FLOAT_EQ(y.SecondsUntilPrompt(60.0f), 3.0f);
  y.c().ForceSetDebugMissionWaitTime(false);
  EXPECT_FLOAT_EQ(y.c()._missionAlertWaitTime, 20.0f);
  EXPECT_FLOAT_EQ(y.c()._missionAlertMaxWaitTime, 30.0f);
}

TEST(MissionController, NoCallComesWhileAJobRunsOrWhileACallIsOnScreen) {
  Cycle y;
  y.c().StartMissionController();
  y.c().WaitForNewMission();  // a wait that ends while the job still runs
  // Longer than the 20-second wait, so that wait runs out while the job is still going and has to
  // pass without a prompt.
  y.t.Seconds(25.0f);
  EXPECT_FALSE(y.PromptShown());

  y.FinishJob();
  // Still 20 and not 30: a wait that ended without showing a call does not count as the first
  // call.
  ASSERT_FLOAT_EQ(y.SecondsUntilPrompt(60.0f), 20.0f);
  y.c().WaitForNewMission();  // the call on screen stays; no second wait starts
  EXPECT_FALSE(y.c().IsRoutineRunning(MissionController::WaitRoutine));
}

TEST(MissionController, SwapMissionPreparesAJobAndShowsItsCallAtOnce) {
  Cycle y;
  auto other = JobBuilder("other").Build();
  y.t.AddSet("others", {other});
  y.c().SwapMission();
  EXPECT_TRUE(y.PromptShown());
  // Both sets are candidates, so the text is checked against whichever job was prepared rather
  // than a fixed name.
  EXPECT_EQ(y.t.promptLabel->Text(), "Call for " + y.m().preparedMission->name);
}

// After tick n, 150 - n seconds are left and health is that over 150. Tick 97 leaves 53 with the
// alarm off; tick 98 leaves 52 and turns it on, since the limit is inclusive. Tick 150 leaves 0,
// which stops the countdown and opens the popup while the job itself stays active.
TEST(MissionController, TheCountdownLowersTheHealthByOneDurationthEachSecondAndSoundsTheAlarmAt52Left) {
  Cycle y;
  y.c().StartMissionController();
  HeartRateMonitor& monitor = *y.t.monitor.monitor;
  EXPECT_FLOAT_EQ(monitor.health, 1.0f);
  for (int tick = 1; tick <= 150; ++tick) {
    y.t.Seconds(1.0f);
    const float left = 150.0f - static_cast<float>(tick);
    ASSERT_NEAR(monitor.health, left / 150.0f, 1e-6f) << tick;
    ASSERT_EQ(y.t.monitor.alarm->ActiveSelf(), left <= 52.0f) << left;
    ASSERT_EQ(y.t.monitor.bpmLabel->Text(), monitor.BpmLabelText());
    ASSERT_EQ(y.c()._missionLeftSeconds, left);
  }
  EXPECT_FALSE(y.c().IsRoutineRunning(MissionController::CountdownRoutine));
  // The failure is the player's to confirm: "Ok" loses the job with a failure toast.
  EXPECT_TRUE(y.c().InMission());
  ASSERT_TRUE(y.t.popups->IsOpen());
  EXPECT_EQ(y.t.popups->TitleLabel->Text(), "Mission Failed!");
  EXPECT_EQ(y.t.popups->BodyLabel->Text(), "The patient did not make it.");
  EXPECT_EQ(y.t.popups->YesLabel->Text(), "Revive :ad:");
  EXPECT_EQ(y.t.popups->NoLabel->Text(), "Ok");
  y.t.popups->OnNoClick();
  EXPECT_FALSE(y.c().InMission());
  EXPECT_TRUE(y.t.Toasted("The patient did not make it."));
  EXPECT_EQ(y.t.save->PlayerAnalytics.TotalJobsFailed, 1);
  EXPECT_EQ(y.t.save->PlayerAnalytics.MissionsCompletedInRow, 0);
  EXPECT_FALSE(y.t.save->PlayerAnalytics.PreviousMissionCompleted);
}

TEST(MissionController, TheCountdownReadsTheDurationAtEveryTick) {
  Cycle y;
  y.c().StartMissionController();
  y.t.Seconds(10.0f);
  // Changes the running job's info after ten ticks. The eleventh gives 300 - 11 = 289, so the
  // elapsed time is kept and both the time left and the health ratio use the new duration.
  y.m().ActiveMissionInfo()->duration = 300.0f;
  y.t.Seconds(1.0f);
  EXPECT_FLOAT_EQ(y.c()._missionLeftSeconds, 289.0f);
  EXPECT_NEAR(y.t.monitor.monitor->health, 289.0f / 300.0f, 1e-6f);
}

TEST(MissionController, APatientWithoutPulseShowsAFlatLineAndTheAlarmWhateverTheTime) {
  Cycle y;
  y.c().StartMissionController();
  // After the next tick 149 of 150 seconds are left, so the clock alone would give almost full
  // health and no alarm; both results below come from this flag.
  y.c().forceNoHeartBeat = true;
  y.t.Seconds(1.0f);
  EXPECT_EQ(y.t.monitor.monitor->health, 0.0f);
  EXPECT_EQ(y.t.monitor.bpmLabel->Text(), "0\n[sup]BPM[/sup]");
  EXPECT_TRUE(y.t.monitor.alarm->ActiveSelf());
}

struct CrashCase {
  float left;      // at the last tick
  float expected;  // seconds taken off by this crash
};

// The charges add up in _missionDecreaseSeconds: 10, then 19, then 24. A crash costs less when
// less time is left.
TEST(MissionController, EachCrashWithAPatientAboardCostsAShareOfTheTimeLeft) {
  Cycle y;
  y.c().StartMissionController();
  y.c()._personIsInAmbulance = true;
  y.c()._canDamage = true;
  const CrashCase crashes[] = {{140.0f, 10.0f}, {117.0f, 9.0f}, {60.0f, 5.0f}};
  float taken = 0.0f;
  for (const CrashCase& crash : crashes) {
    // Has to be set again for each crash, because the countdown tick during the wait at the end of
    // the loop overwrites it.
    y.c()._missionLeftSeconds = crash.left;
    y.c().Damage();
    y.c().Damage();  // the same second: it counts once
    taken += crash.expected;
    EXPECT_TRUE(y.t.Toasted(
        "Avoid crashing with a patient onboard!\n[c][333333]Crashing affects the patients health!"));
    EXPECT_FLOAT_EQ(y.c()._missionDecreaseSeconds, taken) << crash.left;
    // The protection outlasts a single frame but is over after another second, which lets the next
    // crash in the table count.
    y.t.Frames(1);
    EXPECT_TRUE(y.c().ambulanceInvulnerable);
    y.t.Seconds(1.0f);
    EXPECT_FALSE(y.c().ambulanceInvulnerable);
  }
  EXPECT_FLOAT_EQ(y.c()._damageCount, 3.0f);
}

TEST(MissionController, CrashesCostNothingWithoutAPatientAboardOrBeforeTheHospitalRunIsArmed) {
  struct Case {
    bool aboard, armed;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    Cycle y;
    y.c().StartMissionController();
    y.c()._personIsInAmbulance = c.aboard;
    y.c()._canDamage = c.armed;
    y.c()._missionLeftSeconds = 100.0f;
    y.c().Damage();
    EXPECT_EQ(y.c()._missionDecreaseSeconds, 0.0f) << c.aboard << c.armed;
  }
  Cycle y;
  // Run on its own, without a job, the routine arms the damage after 2 seconds: still off at
  // 1.875, on 0.125 later.
  y.c().StartRoutine(y.c().SetVehicleDamage());
  y.t.Seconds(1.875f);
  EXPECT_FALSE(y.c()._canDamage);
  y.t.Seconds(0.125f);
  EXPECT_TRUE(y.c()._canDamage);
}

TEST(MissionController, ACrashTakesEffectAtTheNextTick) {
  Cycle y;
  y.c().StartMissionController();
  y.c()._personIsInAmbulance = true;
  y.c()._canDamage = true;
  y.t.Seconds(10.0f);  // 140 s left
  // At 140 seconds left this costs 10, as in the crash table above. The next tick takes off its
  // own second and the charge: 150 - 11 - 10 = 129.
  y.c().Damage();
  y.t.Seconds(1.0f);
  EXPECT_FLOAT_EQ(y.c()._missionLeftSeconds, 150.0f - 11.0f - 10.0f);
}

TEST(MissionController, AReviveAfterTheTimeRanOutGivesTheFullTimeAndKeepsTheStep) {
  Cycle y;
  y.c().StartMissionController();
  // Takes the place of earlier crashes to shorten the countdown: after 50 ticks 150 - 50 - 100 =
  // 0.
  y.c()._missionDecreaseSeconds = 100.0f;
  y.t.Seconds(50.0f);
  ASSERT_FALSE(y.c().IsRoutineRunning(MissionController::CountdownRoutine));
  ASSERT_TRUE(y.t.popups->IsOpen());
  const int step = y.m().activeComponentIndex;

  y.t.popups->OnYesClick();  // "Revive :ad:"
  EXPECT_TRUE(y.t.Toasted("Patient successfully revived!"));
  EXPECT_TRUE(y.c().InMission());
  EXPECT_FLOAT_EQ(y.t.monitor.monitor->health, 1.0f);
  // The crash charge has to be cleared along with the clock; if it stayed at 100, the tick below
  // would give 49 instead of 149.
  EXPECT_EQ(y.c()._missionDecreaseSeconds, 0.0f);
  EXPECT_EQ(y.m().activeComponentIndex, step);
  y.t.Seconds(1.0f);
  EXPECT_FLOAT_EQ(y.c()._missionLeftSeconds, 149.0f);
}

TEST(MissionController, AFireFailureIsPendingOnceAndAReviveIgnoresFireForThreeSeconds) {
  Cycle y;
  y.c().StartMissionController();
  y.c().LoseFromFire();
  EXPECT_TRUE(y.c()._failedCauseOfFire);
  ASSERT_TRUE(y.t.popups->IsOpen());
  EXPECT_EQ(y.t.popups->BodyLabel->Text(), "Avoid collisions with fire.");
  // Overwrites the text as a marker: had the second failure filled the popup again, its own
  // message would have replaced it.
  y.t.popups->BodyLabel->SetText("seen");
  y.c().LoseFromFire();  // pending: ignored
  EXPECT_EQ(y.t.popups->BodyLabel->Text(), "seen");
  y.t.popups->OnYesClick();
  // The flag for a pending failure also serves as the grace period: it stays set after the revive
  // and drops at 2.875 + 0.125 = 3 seconds.
  y.t.Seconds(2.875f);
  EXPECT_TRUE(y.c()._failedCauseOfFire);
  y.t.Seconds(0.125f);
  EXPECT_FALSE(y.c()._failedCauseOfFire);

  y.c().Revive();  // after a time-out
  EXPECT_FALSE(y.c()._failedCauseOfFire);
}

TEST(MissionController, FireOutsideAJobFailsNothing) {
  Cycle y;
  y.c().LoseFromFire();
  EXPECT_FALSE(y.c()._failedCauseOfFire);
  EXPECT_FALSE(y.t.popups->IsOpen());
}

TEST(MissionController, AFireFailureConfirmedWithOkLosesTheJobWithoutTheFailureToast) {
  Cycle y;
  y.c().StartMissionController();
  y.c().LoseFromFire();
  y.t.popups->OnNoClick();
  EXPECT_FALSE(y.c().InMission());
  EXPECT_FALSE(y.t.Toasted("The patient did not make it."));
  // The flag must be clear once the job is lost, because LoseFromFire ignores a fire while it is
  // set.
  EXPECT_FALSE(y.c()._failedCauseOfFire);
}

TEST(MissionController, AWonJobIsCountedInTheProgressRecordAndItsStreak) {
  Cycle y;
  // Seeded before the start, because the controller has taken its count from the record by then:
  // it reads 4 after the start and 5 after the win.
  y.t.save->PlayerAnalytics.TotalJobsCompleted = 4;
  y.t.save->PlayerAnalytics.TotalJobsFailed = 2;
  y.c().StartMissionController();
  EXPECT_EQ(y.c().TotalJobsCompleted, 4);
  y.FinishJob();
  EXPECT_EQ(y.c().TotalJobsCompleted, 5);
  EXPECT_EQ(y.t.save->PlayerAnalytics.TotalJobsCompleted, 5);
  EXPECT_EQ(y.t.save->PlayerAnalytics.MissionsCompletedInRow, 1);
  EXPECT_TRUE(y.t.save->PlayerAnalytics.PreviousMissionCompleted);
  EXPECT_EQ(y.t.save->PlayerAnalytics.TotalJobsFailed, 2);
  EXPECT_FALSE(y.t.save->HasUnsavedChanges(SaveDataManager::SaveDataTypes::SavedData_Analytics));
}

TEST(MissionController, LosingEndsTheJobHidesItsInterfaceAndWaitsForTheNextCall) {
  Cycle y;
  y.c().StartMissionController();
  y.c()._damageCount = 2.0f;
  y.c().Lose(true);
  EXPECT_FALSE(y.c().InMission());
  EXPECT_FALSE(y.t.monitor.container->ActiveSelf());
  EXPECT_EQ(y.c()._damageCount, 0.0f);
  EXPECT_EQ(y.c().TotalJobsCompleted, 0);
  EXPECT_FALSE(y.c().IsRoutineRunning(MissionController::CountdownRoutine));
  // No call has come yet in this cycle, so the lost job is followed by the same 20-second first
  // wait as a finished one.
  EXPECT_FLOAT_EQ(y.SecondsUntilPrompt(60.0f), 20.0f);
}

TEST(MissionController, LoseWithWarningAndActionActsOnlyWhileAJobRuns) {
  Cycle y;
  int actions = 0;
  const std::function<void()> action = [&] { ++actions; };
  y.c().LoseWithWarningAndAction("Avoid collisions with civilians.", action);
  EXPECT_EQ(actions, 0);
  y.c().StartMissionController();
  y.c().LoseWithWarningAndAction("Avoid collisions with civilians.", action);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(y.t.Toasted("Avoid collisions with civilians."));
  EXPECT_FALSE(y.c().InMission());
  y.c().StartMissionController();
  // The action is optional: with a null one the job is still lost.
  y.c().LoseWithWarningAndAction("Avoid collisions with civilians.", nullptr);
  EXPECT_FALSE(y.c().InMission());
}

TEST(MissionController, TheFirstControllerStaysAndALaterOneRemovesItsOwnObject) {
  Cycle y;
  GameObject* second = y.t.scene.CreateGameObject("Second");
  MissionController* newcomer = second->AddComponent<MissionController>();
  EXPECT_EQ(MissionController::Instance, y.t.controller);
  EXPECT_TRUE(second->IsDestroyed());
  (void)newcomer;
  y.t.Frames(1);
  // Destroying the registered controller sets Instance back to null, so it does not keep pointing
  // at a dead object.
  Destroy(&y.t.controller->GetGameObject());
  y.t.Frames(1);
  EXPECT_EQ(MissionController::Instance, nullptr);
}

}  // namespace
}  // namespace sv::test
