/*
 * Takes fire jobs through their life: a call is prompted after idle time, declined or accepted,
 * and an accepted job ends when its fires are out or its time is up. JobState follows this: 0
 * while a call shows, 1 once accepted, 2 on the way, 3 near enough to park, 8 when the job is done
 * but the player is on foot, -1 when nothing is left to do. The manager reacts as frames run, so a
 * test that changes fires, position or time runs at least one frame before it looks. Calls may
 * name different locations, so expected values are worked out from the one called.
 */
#include <cmath>
#include <set>

#include "FireGameFixture.h"
#include "fire/FireMissionTexts.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

TEST(FireMissionFormatTest, TimeAndDistanceReadAsThePlayerSeesThem) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Part seconds are cut off, not rounded: 59.99 stays 00:59, and 125.7 is two minutes and 5.7
  // seconds, shown as 02:05.
  for (const Case& c : {Case{59.99f, "00:59"}, Case{600.0f, "10:00"}, Case{125.7f, "02:05"}, Case{0.4f, "00:00"},
                        Case{3599.9f, "59:59"}})
    EXPECT_EQ(FireMissionManager::FormatTime(c.seconds), c.text) << c.seconds;
  // Below 1000 m one decimal is shown, and 1234.4 m shows none.
  EXPECT_EQ(FireMissionManager::FormatDistance(523.44f), "523.4m");
  EXPECT_EQ(FireMissionManager::FormatDistance(999.9f), "999.9m");
  EXPECT_EQ(FireMissionManager::FormatDistance(1234.4f), "1234m");
}

TEST(FireMissionFormatTest, AJobAllowsHalfAMinuteMoreForDistanceUpTo2KmAndTenSecondsAFire) {
  struct Case {
    float distance;
    int fires;
    float seconds;
  };
  // The time is 30 s, plus 90 s times distance / 2000 capped at 1, plus 10 s a fire. For 1000 m
  // and 3 fires that is 30 + 45 + 30 = 105; for 5000 m and one fire the cap gives 30 + 90 + 10 =
  // 130.
  for (const Case& c : {Case{1000.0f, 3, 105.0f}, Case{0.0f, 2, 50.0f}, Case{2000.0f, 4, 160.0f},
                        Case{5000.0f, 1, 130.0f}})
    EXPECT_FLOAT_EQ(FireMissionManager::TimeAllowed(c.distance, c.fires), c.seconds) << c.distance;
}

using FireMissionTest = FireGameFixture;

TEST_F(FireMissionTest, TheFirstCallComesAfterTenSecondsOfIdlePlayAndFiveUnpaused) {
  struct Case {
    const char* name;
    float pauseAt;       // seconds into idle play; < 0: never
    float idleAtCall;    // idle seconds counted when the call comes
  };
  // A pause at 3 s asks for play until 8 s, which the ten seconds of idle play cover anyway, so
  // that call still comes at 10.
  const Case cases[] = {
      {"never paused", -1.0f, 10.0f},
      {"paused early", 3.0f, 10.0f},
      // Unpaused at 8 s of idle play: the call waits for 5 s of play after it.
      {"paused late", 8.0f, 13.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    EnterInFireEngine();
    float idle = 0.0f;
    bool paused = false;
    // The local count only decides when to pause and when to give up; the check below reads the
    // game's own timer. Without the 30 s limit a call that never came would loop for ever.
    while (!fire().IsMissionPrompted && idle < 30.0f) {
      if (c.pauseAt >= 0.0f && !paused && idle >= c.pauseAt) {
        GameManager::Instance->SetPausedState(true);
        // These frames are left out of idle: if the game counted them, the call would come at a
        // different idle time than expected.
        Frames(100);  // two seconds standing still
        GameManager::Instance->SetPausedState(false);
        paused = true;
      }
      Frames(1);
      idle += kDt;
    }
    ASSERT_TRUE(fire().IsMissionPrompted);
    EXPECT_NEAR(fire().TimeSinceLastMissionPrompt, c.idleAtCall, 0.05f);
    EXPECT_EQ(fire().JobState, 0);
    EXPECT_TRUE(fire().MissionPromptContainer->ActiveInHierarchy());
    EXPECT_EQ(fire().MissionPromptLabel->Text(), FireMissionTexts::Prompt(fire().LastPromptedMissionId));
    EXPECT_EQ(fire().MissionPromptIcon->SpriteName(), "fire_1f525");
  }
}

TEST_F(FireMissionTest, LaterCallsCome45SecondsAfterTheLastOneWasDeclinedOrAJobEnded) {
  EnterInFireEngine();
  ASSERT_GE(FramesUntil([&] { return fire().IsMissionPrompted; }, 700), 0);
  fire().DeclineMission();
  // Counted from the decline; the limit of 3000 frames is 60 s, well past the 45 expected.
  const int declined = FramesUntil([&] { return fire().IsMissionPrompted; }, 3000);
  EXPECT_NEAR(declined * kDt, 45.0f, 2.0f * kDt);

  fire().AcceptMission();
  Frames(500);  // ten seconds of job: not idle
  EXPECT_FALSE(fire().IsMissionPrompted);
  for (const Ref<FireHandler>& f : fire().ActiveFireGroup->Fires) f->ExtinguishFire();
  // The job notices the last fire going out when a frame runs, so the 45 s may start a frame late
  // and the slack is one frame wider than above. Had the ten seconds of job counted as idle, the
  // call would come after about 35.
  const int afterJob = FramesUntil([&] { return fire().IsMissionPrompted; }, 3000);
  EXPECT_NEAR(afterJob * kDt, 45.0f, 3.0f * kDt);
}

TEST_F(FireMissionTest, ACallNeverNamesTheLastCalledLocationNorTheLastPlayedOne) {
  EnterInFireEngine();
  ASSERT_GE(fire().FireGroups.size(), 11u);
  CallAndAccept();
  const int played = fire().LastPlayedMissionId;
  fire().MissionComplete();
  int previous = fire().LastPromptedMissionId;
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    fire().PromptMission();
    const int id = fire().LastPromptedMissionId;
    EXPECT_NE(id, previous);
    EXPECT_NE(id, played);
    EXPECT_LT(fire().FireGroups[static_cast<size_t>(id)]->GetTransform().Position().y, 1000.0f);
    seen.insert(id);
    previous = id;
    // Declined so that the next round prompts a new call.
    fire().DeclineMission();
  }
  // Eleven locations less the one played leave ten. The last called one is barred for just one
  // draw, so it can come back within the 300.
  EXPECT_EQ(seen.size(), 10u) << "every other location of the map gets its calls";
}

TEST_F(FireMissionTest, CallsOnTheSecondMapNameOnlyItsOwnLocations) {
  EnterInFireEngine(1);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    fire().PromptMission();
    seen.insert(fire().LastPromptedMissionId);
    fire().DeclineMission();
  }
  ASSERT_EQ(seen.size(), fire().FireGroups.size() - 11) << "the second map's four";
  // Ids run through both maps in one list: 0 to 10 belong to the first, 11 and up to the second.
  // The parent is checked because the location itself is lit only on accepting.
  for (int id : seen) {
    EXPECT_GE(id, 11);
    EXPECT_TRUE(fire().FireGroups[static_cast<size_t>(id)]->GetTransform().Parent()->GetGameObject().ActiveInHierarchy());
  }
}

TEST_F(FireMissionTest, OnlyAFireEngineGetsCallsAndACallShownWaitsWhileAnotherVehicleIsOut) {
  EnterInFireEngine();
  vehicles().OnVehicleChanged(0, true);
  Frames(1000);
  EXPECT_FALSE(fire().IsMissionPrompted) << "twenty seconds in the ambulance";
  // Idle time must not build up in another vehicle, or the call would come as soon as the fire
  // engine is back.
  EXPECT_FLOAT_EQ(fire().TimeSinceLastMissionPrompt, 0.0f);

  vehicles().OnVehicleChanged(FireEngineId(), true);
  ASSERT_GE(FramesUntil([&] { return fire().IsMissionPrompted; }, 700), 0);
  vehicles().OnVehicleChanged(0, true);
  Frames(1);
  EXPECT_FALSE(fire().IsMissionPrompted);
  EXPECT_FALSE(fire().MissionPromptContainer->ActiveSelf());
  vehicles().OnVehicleChanged(FireEngineId(), true);
  EXPECT_LE(FramesUntil([&] { return fire().IsMissionPrompted; }, 50), 2) << "back at once";
}

TEST_F(FireMissionTest, AcceptingLightsTheLocationAndGivesTimeForItsDistanceAndFires) {
  EnterInFireEngine();
  CallAndAccept();
  FireGroupHandler& group = called();
  EXPECT_TRUE(group.IsActive);
  EXPECT_TRUE(group.GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(fire().ActiveFireGroup.Get(), &group);
  EXPECT_EQ(fire().JobState, 1);
  // Measured before a frame runs, so the truck stands where it stood when the time was worked out.
  const float distance = (group.MedianPosition - truck().Position()).Magnitude();
  EXPECT_NEAR(fire().MissionTotalTime,
              30.0f + 90.0f * std::min(distance / 2000.0f, 1.0f) + 10.0f * static_cast<float>(group.Fires.size()), 1e-3f);
  EXPECT_TRUE(fire().MissionTimeContainer->ActiveInHierarchy());
  EXPECT_TRUE(fire().MissionArrowContainer->ActiveInHierarchy());
  // The labels are written during a frame; the distance is then measured afresh, as the truck may
  // have moved a little.
  Frames(1);
  EXPECT_EQ(fire().MissionDistanceLabel->Text(),
            FireMissionManager::FormatDistance((called().MedianPosition - truck().Position()).Magnitude()));
  EXPECT_EQ(fire().MissionTimeRemainingLabel->Text(),
            FireMissionManager::FormatTime(fire().MissionTotalTime - fire().TimeInMission));
  EXPECT_EQ(fire().MissionBriefLabel->Text(), distance > 75.0f ? FireMissionTexts::FollowArrowBrief
                                                               : FireMissionTexts::ParkBrief);
}

TEST_F(FireMissionTest, TheParkBriefComesAt75MetresAndGoesOnlyBeyond85) {
  EnterInFireEngine();
  CallAndAccept();
  const Vector3 fireAt = called().MedianPosition;
  auto parkAt = [&](float metres) {
    truck().SetPosition(fireAt + Vector3(metres, 0.5f, 0.0f));
    Frames(2);
    return fire().MissionBriefLabel->Text();
  };
  struct Step {
    float metres;
    std::string_view brief;
    int state;
  };
  // The order matters, as each step starts from the state the last one left. 80 m stands twice:
  // coming from 74 the park brief stays, coming from 86 it does not return until 75 is reached.
  const Step steps[] = {{120.0f, FireMissionTexts::FollowArrowBrief, 2},
                        {74.0f, FireMissionTexts::ParkBrief, 3},
                        {80.0f, FireMissionTexts::ParkBrief, 3},
                        {84.0f, FireMissionTexts::ParkBrief, 3},
                        {86.0f, FireMissionTexts::FollowArrowBrief, 2},
                        {80.0f, FireMissionTexts::FollowArrowBrief, 2}};
  for (const Step& s : steps) {
    EXPECT_EQ(parkAt(s.metres), s.brief) << s.metres;
    EXPECT_EQ(fire().JobState, s.state) << s.metres;
  }
}

TEST_F(FireMissionTest, FiresPutOutOnFootCompleteAtOnceAndTheHintWaitsForTheCab) {
  EnterInFireEngine();
  CallAndAccept();
  GameManager::Instance->SetVehicleMode(false);
  Frames(5);
  for (const Ref<FireHandler>& f : called().Fires) f->ExtinguishFire();
  Frames(1);
  EXPECT_FALSE(fire().IsInMission);
  EXPECT_EQ(LastToast(), FireMissionTexts::CompletedToast);
  EXPECT_EQ(fire().TotalJobsCompleted, 1);
  // The job is already counted as completed; only its closing hint is held back, and this next
  // frame moves JobState to 8.
  Frames(1);
  EXPECT_EQ(fire().JobState, 8) << "waiting for the player to get back in";
  ASSERT_TRUE(fire().TutorialsTouch[3]);
  EXPECT_TRUE(fire().TutorialsTouch[3]->ActiveSelf());
  Frames(100);
  EXPECT_EQ(fire().JobState, 8);
  EXPECT_FALSE(fire().IsMissionPrompted);

  GameManager::Instance->SetVehicleMode(true);
  Frames(1);
  EXPECT_EQ(fire().JobState, -1);
  EXPECT_FALSE(fire().TutorialsTouch[3]->ActiveSelf());
  EXPECT_TRUE(fire().HasCompletedTutorial);
  EXPECT_FALSE(called().IsActive) << "the truck is far from it: the location went dark";
}

TEST_F(FireMissionTest, RunningOutOfTimeFailsTheJobAndTwoFailuresInARowBringTheHintsBack) {
  EnterInFireEngine();
  auto runOut = [&] {
    CallAndAccept();
    // A hundredth of a second is left, less than one frame of 0.02 s, so the next frame runs the
    // time out.
    fire().TimeInMission = fire().MissionTotalTime - 0.01f;
    Frames(2);
  };
  auto complete = [&] {
    CallAndAccept();
    for (const Ref<FireHandler>& f : called().Fires) f->ExtinguishFire();
    Frames(2);
  };
  // The hints must be done with first, or their return after two failures could not be seen.
  complete();
  EXPECT_TRUE(fire().HasCompletedTutorial);
  runOut();
  EXPECT_EQ(LastToast(), "Job Failed!\nYou ran out of time!");
  EXPECT_EQ(fire().TotalJobsFailed, 1);
  EXPECT_TRUE(fire().HasCompletedTutorial) << "one failure keeps the hints away";
  complete();
  runOut();
  EXPECT_TRUE(fire().HasCompletedTutorial) << "a completed job in between";
  runOut();
  EXPECT_FALSE(fire().HasCompletedTutorial) << "two in a row";
  EXPECT_EQ(fire().MissionFailsInRow, 2);
  EXPECT_EQ(fire().JobState, -1) << "back in the cab already";
  fire().PromptMission();
  EXPECT_TRUE(fire().TutorialsTouch[0]->ActiveSelf()) << "the call's hint is back";
  fire().DeclineMission();
  complete();
  EXPECT_TRUE(fire().HasCompletedTutorial) << "until a job is completed";
  // The run was complete, fail, complete, fail, fail, complete: three of each. Completing resets
  // the failures in a row but not these totals.
  EXPECT_EQ(progress().TotalJobsCompleted, 3);
  EXPECT_EQ(progress().TotalJobsFailed, 3);
}

}  // namespace
}  // namespace sv::test
