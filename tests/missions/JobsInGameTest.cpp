// The jobs in the whole game, built from the shipped content: entering a map starts a job at once, the
// drive to the scene, calls after a job, accepting and declining them with the real buttons, losing and
// reviving, the developer's override, and the counts kept across a restart.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "JobsGame.h"
#include "game/GameManager.h"
#include "medical/HeartRateMonitor.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "maps/MapAtlas.h"
#include "missions/Minimap.h"
#include "missions/MissionInfo.h"
#include "missions/MissionTrigger.h"
#include "missions/PauseMap.h"
#include "missions/RouteLine.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

// Plays the built game from the outside: a test makes a Game on the fixture's in-memory
// preferences, enters the first map, then presses buttons, moves the vehicle's body or raises an
// event, and reads the result from the live objects. Game time moves just when frames are run, at
// 0.02 s each, so a change needs some frames before it can be checked. The managers are reached
// through global instances, so one Game must be gone before the next is built. Waiting times are
// measured by counting frames until the call prompt shows.
TEST_F(JobsInGame, EnteringAMapStartsAJobAtOnceWithItsInterface) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  ASSERT_TRUE(g.jobs().InMission);
  EXPECT_FALSE(g.PromptShown());
  EXPECT_TRUE(g.calls().MissionBriefContainer->ActiveSelf());
  EXPECT_TRUE(g.calls().heartRateMonitorMainObj->ActiveSelf());
  EXPECT_TRUE(g.calls().ArrowContainer->ActiveSelf());
  EXPECT_EQ(g.jobs().MissionBriefLabel->Text(), g.jobs().ActiveMissionInfo()->GetDestinationBrief());
  // The compass points at the scene and says how far it is.
  ASSERT_TRUE(g.jobs().MissionTarget.has_value());
  EXPECT_NE(g.jobs().DistanceLabel->Text().find('m'), std::string::npos);
  // The cast doubles as a check that the job's first active step is a drive; a different kind of
  // step gives null.
  const auto* drive = dynamic_cast<AmbulanceDestinationComponent*>(g.jobs().ActiveComponent());
  ASSERT_NE(drive, nullptr);
  ASSERT_NE(drive->destination.Get(), nullptr);
  // The zone is visible while it is the target; the test that drives into one sees it hidden
  // again.
  EXPECT_TRUE(drive->destination->meshRenderer->Enabled());
}

TEST_F(JobsInGame, TheWayToTheSceneIsDrawnAlongTheStreetsAndRedrawnWhenThePlayerLeavesIt) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  // 25 frames, enough for the route to be worked out and drawn.
  g.Seconds(0.5f);
  const RouteLine* way = g.scene->FindObjectOfType<RouteLine>();
  ASSERT_NE(way, nullptr);
  VehicleData& vehicle = g.world.Vehicles->GetActiveVehicle();
  // Reads the vehicle and the target at the time of the call, so the same check serves before and
  // after the jump.
  auto expectFromHereToTheTarget = [&] {
    ASSERT_GE(way->Route().size(), 2u);
    // Looser at the vehicle's end than at the target's, where the route has to finish within half
    // a metre.
    EXPECT_LT(Vector3::Distance(way->Route().front(), vehicle.Container->GetTransform().Position()), 2.0f);
    EXPECT_LT(Vector3::Distance(way->Route().back(), *g.jobs().MissionTarget), 0.5f);
  };
  expectFromHereToTheTarget();
  // Somewhere else entirely: a new way from there.
  const Vector3 away = vehicle.Container->GetTransform().Position() + Vector3{0.0f, 0.0f, 300.0f};
  // Moves the body directly, without driving, so the old route starts 300 m away and has to be
  // replaced.
  vehicle.SelfRigidbody->MovePosition(away);
  g.Seconds(0.5f);
  expectFromHereToTheTarget();
}

TEST_F(JobsInGame, TheCornerMapCentresOnThePlayerAndMarksTheTargetTheWayItLies) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  g.Frames(2);
  const Minimap* corner = g.scene->FindObjectOfType<Minimap>();
  ASSERT_NE(corner, nullptr);
  ASSERT_TRUE(corner->map->Image());
  const Rect uv = corner->map->UVRect();
  // Equal width and height in the picture mean that the map is not stretched.
  EXPECT_NEAR(uv.width, uv.height, 1e-3f);
  const Vector3 at = g.world.Vehicles->GetActiveVehicle().Container->GetTransform().Position();
  const Vector3 toTarget = *g.jobs().MissionTarget - at;
  ASSERT_TRUE(corner->target->GetGameObject().ActiveSelf());
  // Relative to the middle of the map, which is where the player is.
  const Vector3 mark = corner->target->GetTransform().LocalPosition();
  // North is up: the mark lies the way the target does, at most at the rim.
  EXPECT_GT(mark.x * toTarget.x, 0.0f);
  // The map's y axis stands for world z. A positive product means equal signs: a target at z = -80
  // from the player needs a mark with negative y.
  EXPECT_GT(mark.y * toTarget.z, 0.0f);
  // A target beyond the view is held at the edge, half the map's width from the middle.
  EXPECT_LE(std::max(std::fabs(mark.x), std::fabs(mark.y)), corner->map->Width() * 0.5f);
}

TEST_F(JobsInGame, TheCornerMapIsDrawnAgainAheadOfThePlayerAndCarriesOnOverTheEdge) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  g.Frames(2);
  const Minimap* corner = g.scene->FindObjectOfType<Minimap>();
  ASSERT_NE(corner, nullptr);
  ASSERT_TRUE(corner->Shown().has_value());
  Rigidbody& body = *g.world.Vehicles->GetActiveVehicle().SelfRigidbody;
  // The view lies inside the picture, whichever picture is up.
  auto expectViewInside = [&](const char* where) {
    // The UV rectangle is the part of the picture on show. Below 0 or above 1 it would sample past
    // the picture's edge; the small margin allows for float rounding.
    const Rect uv = corner->map->UVRect();
    EXPECT_GE(uv.x, -1e-3f) << where;
    EXPECT_GE(uv.y, -1e-3f) << where;
    EXPECT_LE(uv.x + uv.width, 1.0f + 1e-3f) << where;
    EXPECT_LE(uv.y + uv.height, 1.0f + 1e-3f) << where;
    // Compares the image itself, so a swap that changed the picture but not the widget, or the
    // reverse, is caught.
    EXPECT_EQ(corner->map->Image(), corner->Shown()->Picture.Image) << where;
  };
  auto moveTo = [&](Vector3 at, int frames) {
    body.MovePosition(at);
    g.Frames(frames);
  };
  // Far from the last picture: drawn at once round the player.
  moveTo({600.0f, 3.0f, 0.0f}, 2);
  // The picture is centred where the player was when it was drawn, with room for a little movement
  // since.
  EXPECT_NEAR(corner->Shown()->Centre.x, 600.0f, 30.0f);
  expectViewInside("after a jump");
  // Driving on, past a quarter of the picture: the next is drawn on a worker, the old one shown
  // meanwhile, and it comes up before the view reaches the old one's edge.
  const float drawnAt = corner->Shown()->Centre.x;
  moveTo({drawnAt + 200.0f, 3.0f, 0.0f}, 2);
  // Two frames later the old picture must still be up, since the new one is made in the
  // background.
  EXPECT_EQ(corner->Shown()->Centre.x, drawnAt);
  // Ends when the centre changes, or after 5000 rounds so that a worker that never delivers fails
  // the test and does not hang it. The view is checked in each round, because the old picture has
  // to cover it until the swap.
  for (int i = 0; i < 5000 && corner->Shown()->Centre.x == drawnAt; ++i) {
    expectViewInside("driving east");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker's turn
    g.Frames(1);
  }
  // Centred on the place where the vehicle stood when the picture was asked for.
  EXPECT_NEAR(corner->Shown()->Centre.x, drawnAt + 200.0f, 1.0f);
  expectViewInside("the next picture");
  // Over the wrapping map's east edge the picture drawn before it still serves.
  moveTo({2230.0f, 3.0f, 0.0f}, 2);
  // A copy, to compare with after the crossing.
  const Vector3 before = corner->Shown()->Centre;
  moveTo({-2240.0f, 3.0f, 0.0f}, 2);
  // Raw x falls by 4470 m here, but over the wrapping edge it is a short step. An unchanged centre
  // shows that distance is measured the short way round; a plain subtraction would have forced a
  // new picture.
  EXPECT_EQ(corner->Shown()->Centre.x, before.x);
  expectViewInside("over the edge");
}

TEST_F(JobsInGame, ThePauseMapNamesTheStreetsRoundThePlayerAndShowsTheWayToTheHospitalAndFireStation) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  const CityLayout& layout = MapAtlas::For(*g.scene).Map(0)->Layout;
  // Both lists must have entries, as `nearest` begins with front().
  ASSERT_FALSE(layout.Hospitals.empty());
  ASSERT_FALSE(layout.Stations.empty());
  VehicleData& vehicle = g.world.Vehicles->GetActiveVehicle();
  PauseMap* pause = g.scene->FindObjectOfType<PauseMap>(true);
  ASSERT_NE(pause, nullptr);
  // The frames before the button let the new position take effect, and those after it let the
  // pause screen open and draw its map.
  auto pauseAt = [&](Vector3 at) {
    vehicle.SelfRigidbody->MovePosition(at);
    g.Frames(2);
    ASSERT_TRUE(g.Press(BT::PauseGame));
    g.Frames(2);
    ASSERT_TRUE(ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Pause));
    ASSERT_TRUE(pause->Drawn().has_value());
  };
  // Generic because hospitals and stations are separate lists. A Center is a ground plan point, so
  // its y is compared with world z.
  auto nearest = [&](const auto& places, Vector3 at) {
    Vector2 best = places.front().Center;
    for (const auto& p : places)
      if (std::hypot(p.Center.x - at.x, p.Center.y - at.z) < std::hypot(best.x - at.x, best.y - at.z))
        best = p.Center;
    return best;
  };

  // In the south of the town, both far beyond the view: their marks wait on the rim the way they lie.
  const Vector3 south{-300.0f, 3.0f, -1200.0f};
  pauseAt(south);
  const Vector3 at = vehicle.Container->GetTransform().Position();
  // Refers to the picture now drawn, so the comparisons with it all come before the second pause
  // draws another.
  const MapPicture& shown = *pause->Drawn();
  const Vector2 middle = shown.Transform.ToPicture(at);
  EXPECT_NEAR(middle.x, shown.Transform.Width * 0.5f, 2.0f);
  EXPECT_NEAR(middle.y, shown.Transform.Height * 0.5f, 2.0f);
  EXPECT_EQ(pause->map->Image(), shown.Image);
  for (auto [mark, place] : {std::pair{pause->hospital.Get(), nearest(layout.Hospitals, at)},
                             std::pair{pause->station.Get(), nearest(layout.Stations, at)}}) {
    ASSERT_TRUE(mark->GetGameObject().ActiveSelf()) << mark->GetGameObject().Name();
    const Vector3 local = mark->GetTransform().LocalPosition();
    // Equal signs on both axes put the mark in the same quarter as the building, with north up as
    // on the corner map.
    EXPECT_GT(local.x * (place.x - at.x), 0.0f) << mark->GetGameObject().Name();
    EXPECT_GT(local.y * (place.y - at.z), 0.0f) << mark->GetGameObject().Name();
    EXPECT_LE(std::max(std::fabs(local.x), std::fabs(local.y)), pause->map->Width() * 0.5f);
  }
  // The streets are named: the same view drawn without names differs.
  MapPictureView unnamed;
  unnamed.Width = shown.Transform.Width;
  const Vector2 nw = shown.Transform.NorthWest;
  // Pixels divided by pixels per metre give the width in metres: 512 pixels at 2 per metre would
  // span 256 m.
  const float across = static_cast<float>(shown.Transform.Width) / shown.Transform.PixelsPerMetre;
  // Rebuilds the view from its north-west corner: south is smaller y, so the low corner is (nw.x,
  // nw.y - across) and the high one (nw.x + across, nw.y).
  unnamed.Area = {{nw.x, nw.y - across}, {nw.x + across, nw.y}};
  const MapPicture bare = RenderMapPicture(layout, unnamed, nullptr);
  // Equal sizes are needed for the comparison entry by entry.
  ASSERT_EQ(bare.Image->rgba.size(), shown.Image->rgba.size());
  size_t differ = 0;
  // Each comparison adds 0 or 1, so this counts the entries that differ. With the same area and
  // scale, what remains is the lettering.
  for (size_t i = 0; i < bare.Image->rgba.size(); ++i) differ += bare.Image->rgba[i] != shown.Image->rgba[i];
  EXPECT_GT(differ, 500u);

  // Beside the fire station both are in the picture itself, and the rim marks go.
  ASSERT_TRUE(g.Press(BT::UnPauseGame));
  const Vector2 station = layout.Stations.front().Center;
  // 40 m south of the station's centre, well within the view.
  pauseAt({station.x, 3.0f, station.y - 40.0f});
  EXPECT_FALSE(pause->station->GetGameObject().ActiveSelf());
  const Vector2 hospital = nearest(layout.Hospitals, {station.x, 0.0f, station.y});
  // A condition on the map content: if the nearest hospital were further off, its rim mark would
  // rightly stay and the next check would mean nothing.
  ASSERT_LT(std::hypot(hospital.x - station.x, hospital.y - station.y), 250.0f) << "a hospital by the station";
  EXPECT_FALSE(pause->hospital->GetGameObject().ActiveSelf());
}

TEST_F(JobsInGame, DrivingIntoTheSceneBrakesAndTellsThePlayerToGetOut) {
  Game g(mixer, synth);
  g.Frames(3);
  // Has to come before the map is entered, since entering starts a job at once.
  g.UseJob("accident-cathedral-avenue");
  g.EnterFirstMap();
  auto* drive = dynamic_cast<AmbulanceDestinationComponent*>(g.jobs().ActiveComponent());
  ASSERT_NE(drive, nullptr);
  // Kept to show that the job moved on by exactly one step.
  const int step = g.jobs().activeComponentIndex;
  MissionTrigger& zone = *drive->destination;
  VehicleData& vehicle = g.world.Vehicles->GetActiveVehicle();
  // Put 1 m above the zone's centre; the 10 frames that follow give the trigger time to notice the
  // vehicle.
  vehicle.SelfRigidbody->MovePosition(zone.GetTransform().Position() + Vector3{0.0f, 1.0f, 0.0f});
  g.Frames(10);
  EXPECT_EQ(g.jobs().activeComponentIndex, step + 1);
  EXPECT_FALSE(zone.meshRenderer->Enabled());
  EXPECT_EQ(g.jobs().MissionBriefLabel->Text(), "Exit the vehicle");
}

TEST_F(JobsInGame, AfterALostJobCallsComeAndAreAnsweredWithTheirButtons) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  g.LoseByTimeOut();
  EXPECT_FALSE(g.jobs().InMission);
  EXPECT_FALSE(g.calls().MissionBriefContainer->ActiveSelf());
  // The wait after a lost job is 20 s. The tolerance covers counting in steps of 0.02 s.
  EXPECT_NEAR(g.SecondsUntilPrompt(60.0f), 20.0f, 0.05f);
  EXPECT_EQ(g.calls().MissionPromptLabel->Text(), g.jobs().preparedMission->description);

  ASSERT_TRUE(g.Press(BT::DeclineMission));
  EXPECT_FALSE(g.PromptShown());
  // Declining makes the next call take longer, 30 s instead of 20.
  EXPECT_NEAR(g.SecondsUntilPrompt(60.0f), 30.0f, 0.05f);

  const AmbulanceMission* offered = g.jobs().preparedMission.get();
  ASSERT_TRUE(g.Press(BT::AcceptMission));
  EXPECT_FALSE(g.PromptShown());
  ASSERT_TRUE(g.jobs().InMission);
  // Compared by name, so it does not matter whether the active mission is the offered object or a
  // copy.
  EXPECT_EQ(g.jobs().activeMission->name, offered->name);
  EXPECT_TRUE(g.calls().IsRoutineRunning(MissionController::CountdownRoutine));
}

TEST_F(JobsInGame, ARevivedPatientGetsTheFullTimeAgain) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  // Forces the time-out as LoseByTimeOut does, but leaves the dialog open so that it can be
  // answered with Yes.
  g.calls()._missionDecreaseSeconds = 10000.0f;
  g.Seconds(1.1f);
  ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());
  MessagePopupManager::Instance->OnYesClick();  // "Revive :ad:"
  EXPECT_TRUE(g.jobs().InMission);
  g.Seconds(1.1f);
  // The 1.1 s since the revival hold one tick of the clock, so a job of 150 s shows 149. The
  // forced decrease of 10000 must be gone, or the time would run out again.
  EXPECT_NEAR(g.calls()._missionLeftSeconds, g.jobs().ActiveMissionInfo()->duration - 1.0f, 0.01f);
}

TEST_F(JobsInGame, TheMonitorsMuteButtonSilencesTheHeartRateAndRemembersIt) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  // The starting state on an empty preferences store; the two presses below switch the sound off
  // and back on.
  ASSERT_TRUE(SaveDataManager::Instance->PlayerSettings.HeartrateSoundEnabled);
  const HeartRateMonitor& monitor = *g.calls().missionHeartRateMonitor;
  EXPECT_FLOAT_EQ(monitor.audioSource->Source().Volume(), 1.0f);
  ASSERT_TRUE(g.Press(BT::ToggleMuteHeartrateMonitor));
  EXPECT_FALSE(SaveDataManager::Instance->PlayerSettings.HeartrateSoundEnabled);
  // The setting and the volume of the playing source are checked separately, as either could
  // change without the other.
  EXPECT_FLOAT_EQ(monitor.audioSource->Source().Volume(), 0.0f);
  ASSERT_TRUE(g.Press(BT::ToggleMuteHeartrateMonitor));
  EXPECT_FLOAT_EQ(monitor.audioSource->Source().Volume(), 1.0f);
}

TEST_F(JobsInGame, AFireEngineTakesNoAmbulanceCallsUntilAnAmbulanceIsDriven) {
  Game g(mixer, synth);
  g.Frames(3);
  // Changed before entering, so that the map is entered in a vehicle that takes no such jobs.
  g.world.Vehicles->OnVehicleChanged(2, false);  // the fire engine
  g.EnterFirstMap();
  ASSERT_TRUE(MissionController::Instance);
  EXPECT_FALSE(g.jobs().InMission);
  // Longer than the 20 s after which a call would otherwise come.
  g.Seconds(25.0f);
  EXPECT_FALSE(g.PromptShown());
  g.world.Vehicles->OnVehicleChanged(0, true);  // back in the ambulance
  // The prompt must follow almost at once, without another full wait.
  EXPECT_LT(g.SecondsUntilPrompt(5.0f), 1.0f);
}

TEST_F(JobsInGame, HittingAPedestrianLosesTheJobWithItsWarning) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  // Raises the event itself, so the test needs no pedestrian and no collision.
  g.world.Vehicles->PedestrianHit.Invoke();
  ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());
  MessagePopupManager::Instance->OnYesClick();
  // Checked after the dialog has been answered.
  EXPECT_FALSE(g.jobs().InMission);
  // The count starts at 0 because the fixture gives each test its own preferences.
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalJobsFailed, 1);
}

TEST_F(JobsInGame, TheVehicleSelectionWaitsUntilTheJobIsDone) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  ASSERT_TRUE(g.Press(BT::ShowBikeSelect));
  ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());
  EXPECT_EQ(MessagePopupManager::Instance->TitleLabel->Text(), "Finish the job!");
  // The popup takes the place of the selection screen, which must not open behind it.
  EXPECT_FALSE(ScreenManager::Instance->IsScreenActive(ScreenManager::ScreenType::BikeSelect));
}

TEST_F(JobsInGame, LeavingForTheMenuEndsTheJobWithoutCountingIt) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  ASSERT_TRUE(g.Press(BT::GoMainMenu));
  EXPECT_FALSE(g.jobs().InMission);
  // Unlike hitting a pedestrian, leaving by the menu button must not add to the failed jobs.
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalJobsFailed, 0);
  EXPECT_FALSE(g.calls().MissionBriefContainer->ActiveSelf());
  // No call comes over the menu.
  g.Seconds(25.0f);
  EXPECT_FALSE(g.PromptShown());
}

TEST_F(JobsInGame, TheDeveloperModeCallsSoonerAndTheDebugSetChoosesTheNextJob) {
  Game g(mixer, synth);
  g.EnterFirstMap();
  GameManager::Instance->SetMissionDebugMode(true);
  NewAmbulanceMissionManager& jobs = g.jobs();
  // Taken from the far end of the last set. The shared pointer is used in both lists below, so the
  // offered job can be compared by identity.
  const std::shared_ptr<const AmbulanceMission> chosen = jobs.maps[0].sets.back()->missionMutations.back();
  MissionSet* debug = g.scene->CreateGameObject("Debug jobs")->AddComponent<MissionSet>();
  debug->missionTemplates = {chosen};
  debug->missionMutations = {chosen};
  jobs.debugSet = debug;
  // The job already running is not affected; the override shows in the one prepared after it is
  // lost.
  jobs.useDebugSet = true;
  jobs.debugIndex = 0;
  g.LoseByTimeOut();
  // 3 s in developer mode against the usual 20.
  EXPECT_NEAR(g.SecondsUntilPrompt(10.0f), 3.0f, 0.05f);
  EXPECT_EQ(jobs.preparedMission, chosen);
}

TEST_F(JobsInGame, TheJobCountsAreKeptAcrossARestart) {
  {
    // The inner scope destroys this game before the next is built, while the fixture's preferences
    // live on and carry the counts over.
    Game g(mixer, synth);
    g.EnterFirstMap();
    g.LoseByTimeOut();
    g.Frames(2);
  }
  Game again(mixer, synth);
  // Lets the second game start up before its saved data is read.
  again.Frames(2);
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalJobsFailed, 1);
  EXPECT_FALSE(SaveDataManager::Instance->PlayerAnalytics.PreviousMissionCompleted);
}

}  // namespace
}  // namespace sv::test
