// The job driver's sequencing: data-only steps passing on, the condition stack, completion and loss,
// the choice of the next job and the private copy of it, and the counter and compass it keeps.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "MissionTestScene.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace sv::test {
namespace {

// Runs the mission manager over small jobs and checks which step is active, what the condition
// stack holds and what gets cleaned up. Walks builds a job whose steps 0 to 2 pass without
// waiting, so zone i belongs to step 3 + i. Start hands it over as the prepared job; Enter
// triggers a zone and runs a frame, while Leave just clears the trigger, so several zones can be
// left before the same frame. Build one job per Walks, because zones keeps growing and Enter and
// Leave index it from the first job's zones.
struct Walks {
  MissionTestScene t;
  std::vector<MissionTrigger*> zones;
  GameObject* setup = t.scene.CreateGameObject("Setup");

  /// Info, InjuredInfo, LoadMission, then a walk to each zone; `stay` marks the walks that leave a
  /// stay-in-zone condition.
  std::shared_ptr<AmbulanceMission> Job(const std::vector<bool>& stay) {
    JobBuilder job("walks");
    job.Add<InjuredInfo>();
    job.Add<LoadMission>().missionObject = setup;
    // Starts inactive so that a test can tell whether the load step switched it on and whether
    // cleanup switched it off again.
    setup->SetActive(false);
    for (size_t i = 0; i < stay.size(); ++i) {
      zones.push_back(t.Zone("Zone " + std::to_string(i), {static_cast<float>(i) * 10.0f, 0.0f, 5.0f}));
      job.Walk(zones.back(), stay[i]);
    }
    return job.Build();
  }
  void Start(const std::vector<bool>& stay) {
    t.manager->preparedMission = Job(stay);
    t.manager->StartMission();
  }
  /// The walk into zone `i` (step 3 + i) as the player's body would make it.
  void Enter(size_t i) {
    zones[i]->triggered = true;
    t.Frames(1);
  }
  void Leave(size_t i) { zones[i]->triggered = false; }
};

TEST(MissionManager, StartRunsTheDataStepsAndStopsAtTheFirstStepThatWaits) {
  Walks w;
  w.Start({false, false});
  NewAmbulanceMissionManager& m = *w.t.manager;
  EXPECT_TRUE(m.InMission);
  // Steps 0, 1 and 2 pass inside StartMission without a frame; step 3, the first walk, has to wait
  // for its zone and supplies the target checked below.
  EXPECT_EQ(m.activeComponentIndex, 3);
  EXPECT_EQ(m.ActiveMissionInfo(), m.activeMission->Item(0));
  EXPECT_TRUE(w.setup->ActiveSelf());
  EXPECT_TRUE(MissionTestScene::MarkerShown(w.zones[0]));
  EXPECT_FALSE(MissionTestScene::MarkerShown(w.zones[1]));
  ASSERT_TRUE(m.MissionTarget.has_value());
  EXPECT_EQ(*m.MissionTarget, w.zones[0]->GetTransform().Position());
}

TEST(MissionManager, AJobOfDataStepsOnlyCompletesInsideStartMission) {
  Walks w;
  // With no walk nothing waits, so the win, its counting and the cleanup are all done before
  // StartMission returns.
  w.Start({});
  EXPECT_FALSE(w.t.manager->InMission);
  EXPECT_EQ(w.t.controller->TotalJobsCompleted, 1);
  EXPECT_FALSE(w.setup->ActiveSelf());  // cleaned up with the rest
}

TEST(MissionManager, EnteringTheLastZoneCompletesTheJobAndCleansEveryStepUp) {
  Walks w;
  w.Start({false, false});
  w.Enter(0);
  EXPECT_EQ(w.t.manager->activeComponentIndex, 4);
  EXPECT_FALSE(MissionTestScene::MarkerShown(w.zones[0]));
  EXPECT_TRUE(MissionTestScene::MarkerShown(w.zones[1]));
  w.Enter(1);
  EXPECT_FALSE(w.t.manager->InMission);
  EXPECT_EQ(w.t.controller->TotalJobsCompleted, 1);
  EXPECT_FALSE(MissionTestScene::MarkerShown(w.zones[1]));
  EXPECT_FALSE(w.setup->ActiveSelf());
  ASSERT_NE(w.t.manager->activeMission, nullptr);  // kept until the next start
}

struct JumpCase {
  const char* what;
  std::vector<size_t> leave;  // zones left after reaching the last walk
  int index;                  // the step running afterwards
  size_t stack;               // conditions left
};

// Steps 3 and 4 leave conditions; step 6 is running when zones are left again.
TEST(MissionManager, AFailedConditionSendsTheJobBackToItsStepAndDropsItAndEveryNewerOne) {
  // The two conditions jump to steps 3 and 4. Leaving zone 1 fails the newer: it is dropped, the
  // job goes back to 4 and the older one stays, so one is left. Leaving zone 0 goes back to 3 and
  // removes both, since step 4 then has to be done again and will push its own anew.
  const JumpCase cases[] = {
      {"the older condition fails", {0}, 3, 0},
      {"the newer condition fails", {1}, 4, 1},
      {"both fail in one frame: only the oldest jumps", {0, 1}, 3, 0},
  };
  for (const JumpCase& c : cases) {
    Walks w;
    w.Start({true, true, false, false});
    // Three entries move the job from step 3 to step 6. The zones stay triggered, which keeps both
    // conditions met until zones are left below.
    for (size_t i = 0; i < 3; ++i) w.Enter(i);
    ASSERT_EQ(w.t.manager->activeComponentIndex, 6) << c.what;
    ASSERT_EQ(w.t.manager->conditionStack.size(), 2u) << c.what;
    for (size_t zone : c.leave) w.Leave(zone);
    w.t.Frames(1);

    EXPECT_EQ(w.t.manager->activeComponentIndex, c.index) << c.what;
    EXPECT_EQ(w.t.manager->conditionStack.size(), c.stack) << c.what;
    EXPECT_FALSE(MissionTestScene::MarkerShown(w.zones[3])) << c.what << ": step 6 was closed";
    // The jump has to open the earlier step again. Its zone is the step index minus 3, so step 4
    // shows the marker of zone 1.
    EXPECT_TRUE(MissionTestScene::MarkerShown(w.zones[static_cast<size_t>(c.index) - 3])) << c.what;
    if (c.stack == 1) {
      EXPECT_EQ(w.t.manager->conditionStack[0].jumpIndex, 3) << c.what;
    }
  }
}

TEST(MissionManager, TheRestartedStepWaitsForItsZoneAgainAndPushesItsConditionAnew) {
  Walks w;
  w.Start({true, false, false});
  w.Enter(0);
  w.Enter(1);
  w.Leave(0);
  w.t.Frames(1);
  ASSERT_EQ(w.t.manager->activeComponentIndex, 3);
  // Zone 1 is still triggered, but the restarted walk waits for zone 0, so idle frames must not
  // move the job.
  w.t.Frames(5);
  EXPECT_EQ(w.t.manager->activeComponentIndex, 3);
  w.Enter(0);
  // One frame passes a single walk here: zone 1 is still triggered, yet the job stands at step 4
  // and not 5.
  EXPECT_EQ(w.t.manager->activeComponentIndex, 4);
  ASSERT_EQ(w.t.manager->conditionStack.size(), 1u);
  EXPECT_EQ(w.t.manager->conditionStack[0].jumpIndex, 3);
}

TEST(MissionManager, PopPersistantConditionDropsTheNewestCondition) {
  MissionTestScene t;
  MissionTrigger* a = t.Zone("A");
  MissionTrigger* b = t.Zone("B");
  MissionTrigger* c = t.Zone("C");
  JobBuilder job("pop");
  job.Walk(a, true);
  job.Walk(b, true);
  // Step 3 removes the condition pushed by step 2 and passes on in the same frame, so the job
  // waits at step 4 with just the condition of step 1 left.
  job.Add<PopPersistantCondition>();
  job.Walk(c);
  t.manager->preparedMission = job.Build();
  t.manager->StartMission();
  a->triggered = true;
  t.Frames(1);
  b->triggered = true;
  t.Frames(1);
  ASSERT_EQ(t.manager->activeComponentIndex, 4);
  ASSERT_EQ(t.manager->conditionStack.size(), 1u);

  b->triggered = false;  // its condition is gone: nothing happens
  t.Frames(1);
  EXPECT_EQ(t.manager->activeComponentIndex, 4);
  a->triggered = false;
  t.Frames(1);
  EXPECT_EQ(t.manager->activeComponentIndex, 1);
}

TEST(MissionManager, DroppingAConditionFromAnEmptyStackIsLoggedAndChangesNothing) {
  MissionTestScene t;
  // Has to exist before StartMission, as the message is logged while the job is starting. The job
  // then goes on to the walk at step 2 regardless.
  LogCapture log;
  MissionTrigger* zone = t.Zone("A");
  JobBuilder job("pop-first");
  job.Add<PopPersistantCondition>();
  job.Walk(zone);
  t.manager->preparedMission = job.Build();
  t.manager->StartMission();
  EXPECT_EQ(t.manager->activeComponentIndex, 2);
  EXPECT_EQ(log.Count("pop-first: step 1 drops a stay-here condition, but none is left"), 1);
}

TEST(MissionManager, LosingEmergencyClosesTheActiveStepAndCleansUpOnlyTheStepsUpToIt) {
  Walks w;
  w.Start({false, false});
  GameObject* later = w.t.scene.CreateGameObject("Later setup");
  // A set-up further down the list than the running step is left alone.
  auto extra = std::make_unique<LoadMission>();
  extra->missionObject = later;
  // Appended to the running copy as step 5 while step 3 is active. The object has been active
  // since its creation, so a cleanup over the whole list would switch it off as it does the setup
  // object.
  w.t.manager->activeMission->missionComponents.push_back(std::move(extra));

  w.t.manager->Lose();
  EXPECT_FALSE(w.t.manager->InMission);
  EXPECT_FALSE(w.setup->ActiveSelf());
  EXPECT_FALSE(MissionTestScene::MarkerShown(w.zones[0]));
  EXPECT_TRUE(later->ActiveSelf());
  EXPECT_EQ(w.t.controller->TotalJobsCompleted, 0);
  w.t.manager->Lose();  // no job: nothing
  EXPECT_FALSE(w.t.manager->InMission);
}

TEST(MissionManager, TheJobRunsOnACopyAndAnotherStartRepeatsTheAssetAsAuthored) {
  Walks w;
  const std::shared_ptr<AmbulanceMission> asset = w.Job({false});
  w.t.manager->preparedMission = asset;
  w.t.manager->StartMission();
  AmbulanceMission& copy = *w.t.manager->activeMission;
  ASSERT_NE(&copy, asset.get());
  copy.missionInfo->duration = 10.0f;
  static_cast<InjuredInfo&>(*copy[1]).alreadyHealed = true;

  EXPECT_EQ(asset->missionInfo, nullptr);
  EXPECT_EQ(static_cast<MissionInfo&>(*(*asset)[0]).duration, 150.0f);
  EXPECT_FALSE(static_cast<InjuredInfo&>(*(*asset)[1]).alreadyHealed);
  EXPECT_EQ((*asset)[3]->missionManager.Get(), nullptr);
  // Comparing pointers step by step shows that the steps themselves are copied, not just the list
  // that holds them.
  for (int i = 0; i < asset->Count(); ++i) EXPECT_NE(copy[i], (*asset)[i]);

  w.t.manager->Lose();
  // Nothing new is prepared in between: the manager copies the same asset again, so the duration
  // is 150 and not the 10 written to the last copy.
  w.t.manager->StartMission();
  EXPECT_EQ(w.t.manager->preparedMission, asset);
  EXPECT_EQ(w.t.manager->ActiveMissionInfo()->duration, 150.0f);
}

TEST(MissionManager, TheSetsComeInAShuffledOrderThatRepeatsWholeRounds) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    // Seeded before the scene is built, so the order is repeatable at whatever point the shuffle
    // is drawn.
    Random::InitState(seed);
    MissionTestScene t;
    std::vector<std::shared_ptr<AmbulanceMission>> jobs;
    for (const char* name : {"a", "b", "c"}) {
      jobs.push_back(JobBuilder(name).Build());
      t.AddSet(name, {jobs.back()});
    }
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
      t.manager->PrepareMission();
      order.push_back(t.manager->preparedMission->name);
    }
    // Three different names in the first three picks mean that no set repeats within a round. The
    // second round keeps the order, so order[3] equals order[0].
    EXPECT_EQ(std::set<std::string>(order.begin(), order.begin() + 3).size(), 3u) << "seed " << seed;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(order[i], order[i + 3]) << "seed " << seed;
  }
}

TEST(MissionManager, FindRandomPicksTheVariantOfOneOfTheTemplates) {
  MissionTestScene t;
  MissionSet* set =
      t.AddSet("s", {JobBuilder("a").Build(), JobBuilder("b").Build(), JobBuilder("c").Build()});
  // A fourth variant with no template to match. The pick has to stay within the three templates,
  // so this one must not turn up in 200 draws.
  set->missionMutations.push_back(JobBuilder("spare").Build());
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(set->FindRandom()->name);
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST(MissionManager, TheDebugOverridePreparesTheChosenJobAndAWrongIndexFallsBack) {
  MissionTestScene t;
  t.AddSet("normal", {JobBuilder("normal").Build()});
  MissionSet* debug = t.scene.CreateGameObject("Debug")->AddComponent<MissionSet>();
  for (const char* name : {"d0", "d1"}) {
    debug->missionTemplates.push_back(JobBuilder(name).Build());
    // Both lists get the same job, so the expected name is the same whichever of them is read.
    debug->missionMutations.push_back(debug->missionTemplates.back());
  }
  t.manager->useDebugSet = true;
  t.manager->debugSet = debug;
  t.manager->debugIndex = 1;
  for (int i = 0; i < 3; ++i) {
    t.manager->PrepareMission();
    EXPECT_EQ(t.manager->preparedMission->name, "d1");
  }
  LogCapture log;
  // Valid indexes are 0 and 1. An index past the end is logged and the normal sets are used, so a
  // wrong setting still gives a job.
  t.manager->debugIndex = 2;
  t.manager->PrepareMission();
  EXPECT_EQ(t.manager->preparedMission->name, "normal");
  EXPECT_EQ(log.Count("the debug set has no job 2"), 1);
}

TEST(MissionManager, WithoutAnyJobStartMissionStartsNothing) {
  MissionTestScene t;
  LogCapture log;
  // With nothing prepared, StartMission tries to prepare a job itself, finds no set and gives up
  // after one log line.
  t.manager->StartMission();
  EXPECT_FALSE(t.manager->InMission);
  EXPECT_EQ(log.Count("there is no job to prepare"), 1);
}

TEST(MissionManager, PeopleSavedShowsOnlyForJobsWithMoreThanOnePatient) {
  for (int people : {1, 2}) {
    MissionTestScene t;
    GameObject* panel = t.scene.CreateGameObject("People");
    UILabel* label = t.scene.CreateGameObject("PeopleLabel", &panel->GetTransform())->AddComponent<UILabel>();
    t.manager->PeopleSavedContainer = panel;
    t.manager->PeopleSavedLabel = label;
    JobBuilder job("people", 150.0f, people);
    job.Walk(t.Zone("A"));
    t.manager->preparedMission = job.Build();
    t.manager->StartMission();
    t.Frames(1);
    EXPECT_EQ(panel->ActiveSelf(), people > 1) << people;
    if (people > 1) {
      EXPECT_EQ(label->Text(), "People Saved: 0/2");
    }
    // The text goes on following the count, 0/2 and then 1/2, although the panel's visibility is
    // no longer touched.
    t.manager->PeopleSaved = 1;
    panel->SetActive(false);  // once someone is saved the panel is left as it is
    t.Frames(1);
    EXPECT_FALSE(panel->ActiveSelf());
    if (people > 1) {
      EXPECT_EQ(label->Text(), "People Saved: 1/2");
    }
  }
}

// A target in world space and the compass z angle expected for it in degrees, positive to the
// player's right and negative to the left.
struct CompassCase {
  Vector3 target;
  float angle;
};

TEST(MissionManager, TheCompassTurnsTowardsTheTargetSeenFromThePlayer) {
  MissionTestScene t;
  Transform& compass = t.scene.CreateGameObject("Compass")->GetTransform();
  UILabel* distance = t.scene.CreateGameObject("Distance")->AddComponent<UILabel>();
  t.manager->MissionCompass = &compass;
  t.manager->DistanceLabel = distance;
  // The player stands at (10, 0, 10) facing east (+x).
  Transform& player = t.scene.CreateGameObject("Player")->GetTransform();
  player.SetPosition({10.0f, 0.0f, 10.0f});
  player.SetEulerAngles({0.0f, 90.0f, 0.0f});
  // The angle is the target's bearing minus the player's heading of 90. North has bearing 0,
  // giving 0 - 90 = -90; south has 180, giving 90.
  const CompassCase cases[] = {
      {{20.0f, 0.0f, 10.0f}, 0.0f},    // ahead
      {{10.0f, 0.0f, 0.0f}, 90.0f},    // south: on the right
      {{10.0f, 0.0f, 20.0f}, -90.0f},  // north: on the left
      {{0.0f, 0.0f, 10.0f}, 180.0f},   // behind
  };
  for (const CompassCase& c : cases) {
    t.manager->MissionTarget = c.target;
    t.manager->UpdateCompass(player);
    const float z = compass.LocalEulerAngles().z;
    // DeltaAngle compares around the circle, so 270 counts as -90 and either sign of 180 is
    // accepted.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(z, c.angle)), 0.0f, 0.01f) << c.target.x << "," << c.target.z;
    EXPECT_NEAR(compass.LocalEulerAngles().y, 180.0f, 0.01f);
  }
  // The target is 22.9 - 10 = 12.9 away and shown as 12: the distance is cut down, not rounded.
  t.manager->MissionTarget = Vector3{10.0f, 0.0f, 22.9f};
  t.manager->UpdateCompass(player);
  EXPECT_EQ(distance->Text(), "12m");
}

TEST(MissionManager, ChangeReturnToVehicleUIShowsAndHidesTheInteriorLockedObjects) {
  MissionTestScene t;
  GameObject* back = t.scene.CreateGameObject("Return");
  GameObject* doors = t.scene.CreateGameObject("Doors");
  // The null entry has to be skipped, so that an empty slot does not stop the others from being
  // switched.
  t.manager->interiorLocked = {back, doors, nullptr};
  t.manager->ChangeReturnToVehicleUI(false);
  EXPECT_FALSE(back->ActiveSelf());
  EXPECT_FALSE(doors->ActiveSelf());
  t.manager->ChangeReturnToVehicleUI(true);
  EXPECT_TRUE(back->ActiveSelf());
  EXPECT_TRUE(doors->ActiveSelf());
}

}  // namespace
}  // namespace sv::test
