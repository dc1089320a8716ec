// The autopilot in the whole game, playing through the scripted input device only: from the menu into
// the city with a tap on the start button, over the streets to the job's scene, out, on foot to the
// patient, the tools the hint arrows point at, the mini-game, the stretcher and the hospital; and a
// call answered with the accept button.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "EmptyStreets.h"
#include "GameRun.h"
#include "autopilot/Autopilot.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/input/ScriptedInput.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

constexpr float Dt = 0.02f;

class AutopilotPlays : public ::testing::Test {
 protected:
  NewAmbulanceMissionManager* Jobs() const {
    return MissionController::Instance ? MissionController::Instance->ambulanceMissionManager.Get() : nullptr;
  }
  /// Frames with the autopilot thinking before each, until `done` or `seconds` of game time.
  bool PlayUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += Dt) {
      if (done()) return true;
      pilot.Think(run.GetScene(), Dt);
      activities.insert(pilot.Activity());
      run.GetScene().Frame(Dt);
    }
    return done();
  }
  Vector3 Ambulance() const {
    return VehicleManager::Instance->GetActiveVehicle().Container->GetTransform().Position();
  }

  ScriptedInput input;
  GameRun run{input, 1};
  Autopilot pilot{input};
  std::set<std::string> activities;
};

// The job's steps on streets of its own; the autopilot among the traffic and people is not yet the
// careful driver that wins there (it loses most such jobs to a walker or the clock).
TEST_F(AutopilotPlays, AJobFromTheMenuToTheHospital) {
  ASSERT_TRUE(run.Built());
  EmptyStreets(run.GetScene());
  ASSERT_TRUE(PlayUntil([] { return ScreenManager::Instance->IsIngame(); }, 10.0f))
      << "the start button was tapped";
  EXPECT_TRUE(activities.count("menu"));
  ASSERT_TRUE(PlayUntil([&] { return Jobs()->InMission; }, 5.0f)) << "the level's first job";
  auto* driveStep = dynamic_cast<AmbulanceDestinationComponent*>(Jobs()->ActiveComponent());
  ASSERT_TRUE(driveStep);
  const Vector3 start = Ambulance();
  const Vector3 scene = *Jobs()->MissionTarget;
  ASSERT_GT(std::hypot(scene.x - start.x, scene.z - start.z), 100.0f) << "a drive worth the name";
  // Reached when the job moves on from its drive to the scene.
  ASSERT_TRUE(PlayUntil([&] { return Jobs()->ActiveComponent() != driveStep; }, 200.0f))
      << "still " << std::hypot(scene.x - Ambulance().x, scene.z - Ambulance().z) << " m away";
  EXPECT_TRUE(Jobs()->InMission) << "moved on, not lost";
  EXPECT_LT(std::hypot(scene.x - Ambulance().x, scene.z - Ambulance().z), 20.0f);
  EXPECT_LT(pilot.GetSummary().stuckEvents, 3);
  // It keeps to the streets: the way it drove was worked out over the road graph, corner by corner.
  EXPECT_GT(pilot.Route().size(), 2u);

  ASSERT_TRUE(PlayUntil([&] { return pilot.GetSummary().played == 1; }, 300.0f))
      << "doing: " << pilot.Activity();
  EXPECT_EQ(pilot.GetSummary().won, 1) << pilot.SummaryLine();
  EXPECT_EQ(Jobs()->PeopleSaved, 1);
  for (const char* did : {"walking", "mini-game", "hint pointer-out", "hint pointer-tools",
                          "hint pointer-use", "hint pointer-stretcher"})
    EXPECT_TRUE(activities.count(did)) << did;
}

TEST_F(AutopilotPlays, ACallIsAnsweredWithTheAcceptButtonAfterAJobEnds) {
  ASSERT_TRUE(run.Built());
  ASSERT_TRUE(PlayUntil([&] { return Jobs() && Jobs()->InMission; }, 15.0f));
  ASSERT_TRUE(PlayUntil([&] { return pilot.GetSummary().played == 1; }, 900.0f))
      << "the first job ends, won or lost";
  EXPECT_FALSE(Jobs()->InMission);
  ASSERT_TRUE(PlayUntil([&] { return Jobs()->InMission; }, 120.0f)) << "the next call was accepted";
  EXPECT_TRUE(activities.count("call"));
  const bool answered = std::any_of(activities.begin(), activities.end(),
                                    [](const std::string& a) { return a.starts_with("dialog "); });
  EXPECT_TRUE(answered || pilot.GetSummary().won == 1) << "a lost job's dialog was answered";
  EXPECT_NE(pilot.SummaryLine().find("autopilot: 1 jobs played"), std::string::npos) << pilot.SummaryLine();
}

}  // namespace
}  // namespace sv::test
