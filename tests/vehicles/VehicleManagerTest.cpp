// The vehicle registry: unlock rules and the unlock toast, distance and time accounting and their
// preference keys, the speed read-out, switching vehicles, and the siren rules.

#include "VehicleGameFixture.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UILabel.h"
#include "platform/vehicle/VehicleAudio.h"
#include "vehicles/SirenHandler.h"

namespace sv::test {
namespace {

// Builds an entry from up to three needs. A need of 0 does not count, so an entry with three zeros
// is free from the start.
VehicleRosterEntry Locked(std::string name, float miles, int jobs, float hours) {
  VehicleRosterEntry e = Entry(std::move(name));
  e.MilesNeeded = miles;
  e.JobsNeeded = jobs;
  e.HoursNeeded = hours;
  return e;
}

class Registry : public VehicleGame {};

// A vehicle is judged by a single need, and distance comes before jobs and hours. At 4.99 miles
// with 3 jobs and 7200 s, MilesAndJobs and MilesAndHours both stay locked, although their second
// need is met.
TEST_F(Registry, UnlockRulesTakeExactlyOneThresholdInOrder) {
  Start({Entry("Ambulance"), Locked("Miles", 5, 0, 0), Locked("Jobs", 0, 3, 0), Locked("Hours", 0, 0, 2),
         Locked("MilesAndHours", 5, 0, 1), Locked("MilesAndJobs", 5, 3, 0), Locked("Free", 0, 0, 0)});
  struct Case {
    float miles;
    int jobs;
    float seconds;
    // One answer per vehicle, in the order of the roster passed to Start.
    bool expected[7];
  } cases[] = {
      {0.0f, 0, 0.0f, {true, false, false, false, false, false, true}},
      {5.0f, 0, 0.0f, {true, true, false, false, true, true, true}},
      {4.99f, 3, 7200.0f, {true, false, true, true, false, false, true}},
      {0.0f, 2, 7199.0f, {true, false, false, false, false, false, true}},
      {10.0f, 0, 0.0f, {true, true, false, false, true, true, true}},  // distance alone judges both
  };
  for (const Case& c : cases) {
    // The totals are set directly and no frame runs before the questions, so each answer follows
    // the current numbers. They can also fall again: vehicle 1 is usable at 5 miles and refused at
    // 4.99 in the next case.
    vehicles->TotalDriveDistance = c.miles;
    vehicles->SetTotalJobsCompleted(c.jobs);
    vehicles->TotalDriveTime = c.seconds;
    for (int id = 0; id < 7; ++id)
      EXPECT_EQ(vehicles->CanUseVehicle(id), c.expected[id])
          << "vehicle " << id << " at " << c.miles << " mi, " << c.jobs << " jobs, " << c.seconds << " s";
  }
  // With seven vehicles the last valid id is 6, so 7 and -1 test both ends of the range.
  EXPECT_FALSE(vehicles->CanUseVehicle(7));
  EXPECT_FALSE(vehicles->CanUseVehicle(-1));
}

TEST_F(Registry, RemainingNeedsAndHoursInSeconds) {
  Start({Entry("Ambulance"), Locked("Hours", 0, 0, 2), Locked("Jobs", 0, 12, 0), Locked("Miles", 10, 0, 0)});
  vehicles->TotalDriveTime = 30.0f * 60.0f;
  vehicles->SetTotalJobsCompleted(5);
  vehicles->TotalDriveDistance = 3.5f;
  // The need is given in hours but the remainder comes back in seconds: 2 h are 7200 s, less the
  // 1800 s driven, leaves 5400.
  EXPECT_FLOAT_EQ(vehicles->HoursNeededVehicle(1), 5400.0f);
  EXPECT_EQ(vehicles->JobsNeededVehicle(2), 7);
  EXPECT_FLOAT_EQ(vehicles->MilesNeededVehicle(3), 6.5f);
}

TEST_F(Registry, ThresholdsMetAtStartUnlockSilently) {
  // Stored before Start, because the manager reads the distance as it starts. 6 miles meet the
  // need of 5 but not the one of 20.
  PrefsStore::Current().SetFloat("DriveDistance", 6.0f);
  game.save->PlayerAnalytics.TotalJobsCompleted = 0;
  Start({Entry("Ambulance"), Locked("Pickup", 5, 0, 0), Locked("Truck", 20, 0, 0)});
  EXPECT_TRUE(vehicles->Vehicles[1].IsUnlocked);
  EXPECT_FALSE(vehicles->Vehicles[2].IsUnlocked);
  EXPECT_TRUE(vehicles->Vehicles[0].IsUnlocked);
  // The Pickup has just been unlocked, yet the label stays empty: only a need reached during play
  // is announced.
  EXPECT_EQ(game.toastLabel->Text(), "");
}

TEST_F(Registry, JobsAreReadFromTheProgressRecordAtStart) {
  LogCapture quiet;
  game.save->PlayerAnalytics.TotalJobsCompleted = 4;
  // The record is stored encrypted under the key that the vehicle change test below decrypts
  // again, and it has to be there before Start.
  PrefsStore::Current().SetString("SavedData_Analytics", game.save->EncryptData(game.save->PlayerAnalytics));
  Start({Entry("Ambulance"), Locked("Jobs", 0, 4, 0)});
  EXPECT_EQ(vehicles->TotalJobsCompleted(), 4);
  EXPECT_TRUE(vehicles->Vehicles[1].IsUnlocked);
}

TEST_F(Registry, ReachingAThresholdInGameShowsOneToastPerVehicle) {
  GameObject* button = game.scene.CreateGameObject("BikeSelectButton");
  auto* flash = button->AddComponent<TweenColor>();
  flash->SetEnabled(false);
  game.game->Hud.BikeSelectFlash = flash;
  Start({Entry("Ambulance"), Locked("Pickup", 5, 0, 0)});
  EnterDriving();
  Frames(20);
  // A baseline: in game with the need unmet, nothing may be announced, so the toast below can only
  // come from the new distance.
  EXPECT_EQ(game.toastLabel->Text(), "");
  vehicles->TotalDriveDistance = 5.0f;
  Frames(10);
  EXPECT_TRUE(vehicles->Vehicles[1].IsUnlocked);
  EXPECT_EQ(game.toastLabel->Text(), "New ambulance unlocked!\nPickup");
  EXPECT_TRUE(flash->Enabled());
  // The label is cleared so that a repeated toast would show up as new text during the next 40
  // frames. The queue is checked too, since a second toast could be waiting there.
  game.toastLabel->SetText("");
  Frames(40);
  EXPECT_EQ(game.toastLabel->Text(), "");
  EXPECT_TRUE(game.toasts->QueuedMessages().empty());
}

TEST_F(Registry, ThirtyMphForAMinuteAddsHalfAMile) {
  Start({Entry("Ambulance"), Entry("Spare")});
  EnterDriving();
  // The constant converts metres per second to mph, so dividing by it gives metres per second; 30
  // mph are about 13.4 m/s.
  const float metresPerSecond = 30.0f / VehicleManager::MphPerMetresPerSecond;
  // Set again before every step, because with no input the brakes hold and would stop the vehicle
  // at once.
  auto cruise = [&] { Body().SetVelocity(Handler().GetTransform().Forward() * metresPerSecond); };
  // One frame at full speed comes before the start values are taken, so the change from standstill
  // stays out of the measurement.
  Frames(1, cruise);
  const float startDistance = vehicles->TotalDriveDistance;
  const float startTime = vehicles->TotalDriveTime;
  Seconds(60.0f, cruise);
  // A minute is 1/60 of an hour, so 30 mph give 30 / 60 = 0.5 miles over 3000 frames.
  EXPECT_NEAR(vehicles->TotalDriveDistance - startDistance, 0.5f, 0.006f);
  // Nothing was stored before this run, so the session, the total and the active vehicle's own
  // mileage must all agree, while the spare vehicle gets none.
  EXPECT_NEAR(vehicles->TotalDriveDistanceSession, vehicles->TotalDriveDistance, 1e-6f);
  EXPECT_NEAR(Active().Mileage, vehicles->TotalDriveDistance, 1e-6f);
  EXPECT_FLOAT_EQ(vehicles->Vehicles[1].Mileage, 0.0f);
  EXPECT_NEAR(vehicles->TotalDriveTime - startTime, 60.0f, 0.01f);

  vehicles->SaveDriveDistance();
  PrefsStore& prefs = PrefsStore::Current();
  EXPECT_FLOAT_EQ(prefs.GetFloat("DriveDistance", -1.0f), vehicles->TotalDriveDistance);
  EXPECT_FLOAT_EQ(prefs.GetFloat("DriveDistance_0", -1.0f), Active().Mileage);
  // The fallback of -1 tells a missing key from a stored 0: once a distance has been driven, the
  // unused vehicle gets its key as well.
  EXPECT_FLOAT_EQ(prefs.GetFloat("DriveDistance_1", -1.0f), 0.0f);
}

TEST_F(Registry, ReadOutsShowTheSpeedAndTheOdometer) {
  GameObject* hud = game.scene.CreateGameObject("Hud");
  auto* speed = game.scene.CreateGameObject("Speed", &hud->GetTransform())->AddComponent<UILabel>();
  auto* odometer = game.scene.CreateGameObject("Odo", &hud->GetTransform())->AddComponent<UILabel>();
  auto* bar = game.scene.CreateGameObject("Bar", &hud->GetTransform())->AddComponent<UIWidget>();
  vehicles->IngameSpeedometerLabel = speed;
  vehicles->IngameTotalDriveDistanceLabel = odometer;
  vehicles->IngameSpeedometerInnerBar = bar;
  // One second at 15 mph adds 15 / 3600, or about 0.004 miles. That takes 1.234 to about 1.238,
  // which shows as 1.24, whereas the stored value alone would show as 1.23.
  PrefsStore::Current().SetFloat("DriveDistance", 1.234f);
  Start();
  EnterDriving();
  const float mps = 15.0f / VehicleManager::MphPerMetresPerSecond;
  Seconds(1.0f, [&] { Body().SetVelocity(Handler().GetTransform().Forward() * mps); });
  EXPECT_EQ(speed->Text(), "15 mph");
  // The bar's maximum is the speed limit taken as a bare number (30): 15 fills half.
  EXPECT_NEAR(bar->GetAnchor(UIWidget::Side::Right).relative, 0.5f, 0.01f);
  EXPECT_EQ(odometer->Text(), "1.24mi");
}

TEST_F(Registry, NothingIsCountedOutsideTheGameScreen) {
  Start();
  EnterDriving();
  game.screenManager->SetScreen(ScreenManager::ScreenType::BikeSelect, false);
  // Time has already run while the vehicle settled in game, so it is compared with this reading.
  // The distance must still be zero, although the body is pushed at 10 m/s for 100 frames.
  const float time = vehicles->TotalDriveTime;
  Seconds(2.0f, [&] { Body().SetVelocity({0.0f, 0.0f, 10.0f}); });
  EXPECT_FLOAT_EQ(vehicles->TotalDriveTime, time);
  EXPECT_FLOAT_EQ(vehicles->TotalDriveDistance, 0.0f);
}

// With nothing driven, saving creates neither the total's key nor the vehicle's, unlike the save
// after a real drive above.
TEST_F(Registry, FreshInstallWritesNoDistance) {
  Start();
  EXPECT_FLOAT_EQ(vehicles->TotalDriveDistance, 0.0f);
  EXPECT_FLOAT_EQ(vehicles->TotalDriveTime, 0.0f);
  vehicles->SaveDriveDistance();
  EXPECT_FALSE(PrefsStore::Current().HasKey("DriveDistance"));
  EXPECT_FALSE(PrefsStore::Current().HasKey("DriveDistance_0"));
}

TEST_F(Registry, ChangingVehicleTakesTheOldPlaceAndSavesTheChoice) {
  Start({Entry("Ambulance"), Entry("Pickup")});
  EnterDriving({10.0f, 0.0f, 20.0f});
  // The siren is switched on first, so that finding it off after the change says something.
  vehicles->ChangeSirenType(SirenTypes::Stinger);
  // The position is copied now, because after the change Active() refers to the other vehicle.
  const Vector3 where = Active().Container->GetTransform().Position();
  vehicles->OnVehicleChanged(1, true);
  EXPECT_EQ(vehicles->ActiveVehicleId, 1);
  EXPECT_FALSE(vehicles->Vehicles[0].Container->ActiveSelf());
  EXPECT_TRUE(vehicles->Vehicles[1].Container->ActiveSelf());
  EXPECT_LT(Vector3::Distance(vehicles->Vehicles[1].Container->GetTransform().Position(), where), 1e-3f);
  EXPECT_EQ(game.save->PlayerAnalytics.LastSelectedVehicleID, 1);
  Frames(1);  // saved as the frame ends
  EXPECT_EQ(game.save->DecryptString(PrefsStore::Current().GetString("SavedData_Analytics"), AnalyticsStore{})
                .LastSelectedVehicleID,
            1);
  EXPECT_FALSE(vehicles->IsActiveVehicleSirenOn());
  EXPECT_TRUE(vehicles->Vehicles[1].CarScript->ambulanceDriver->ActiveSelf());
}

TEST_F(Registry, UnknownVehicleIsRefusedWithAWarning) {
  Start({Entry("Ambulance"), Entry("Pickup")});
  LogCapture log;
  // With two vehicles, id 2 is the first one past the end. The refusal must leave both the active
  // id and the saved choice alone.
  vehicles->OnVehicleChanged(2, true);
  EXPECT_EQ(log.Count("Selected player vehicle does not exist in the PlayerVehicles list!"), 1);
  EXPECT_EQ(vehicles->ActiveVehicleId, 0);
  EXPECT_EQ(game.save->PlayerAnalytics.LastSelectedVehicleID, 0);
}

TEST_F(Registry, SirenRulesWithAndWithoutSources) {
  VehicleRosterEntry silent = Entry("NoSiren");
  silent.HasStinger = silent.HasWail = silent.HasYelp = false;
  VehicleRosterEntry stingerOnly = Entry("StingerOnly");
  stingerOnly.HasWail = stingerOnly.HasYelp = false;
  Start({Entry("Ambulance"), silent, stingerOnly});

  vehicles->OnVehicleChanged(1, false);
  EXPECT_FALSE(vehicles->HasActiveVehicleGotSiren());
  vehicles->ChangeSirenType(SirenTypes::Stinger);
  // Without a single siren source the request is dropped and the type stays None. The vehicle with
  // only a stinger behaves differently below: there the missing wail is still accepted as the
  // active type.
  EXPECT_EQ(Active().ActiveSirenType, SirenTypes::None);
  EXPECT_FALSE(vehicles->IsActiveVehicleSirenOn());
  EXPECT_FALSE(Active().Siren->SirenActive);

  vehicles->OnVehicleChanged(2, false);
  EnterDriving();  // a hidden vehicle's sources refuse to play
  VehicleAudio& audio = *Handler().SelfVehicleAudio;
  vehicles->ChangeSirenType(SirenTypes::Stinger);
  EXPECT_TRUE(Active().Siren->SirenActive);
  EXPECT_TRUE(audio.StingerSource()->IsPlaying());
  vehicles->ChangeSirenType(SirenTypes::Wail);  // no wail source: silence, lights as they were
  EXPECT_TRUE(vehicles->IsActiveVehicleSirenOn());
  EXPECT_EQ(Active().ActiveSirenType, SirenTypes::Wail);
  EXPECT_FALSE(audio.StingerSource()->IsPlaying());
  EXPECT_TRUE(Active().Siren->SirenActive);
  // Choosing None is what turns the lights off; the change to a type without a source left them
  // on.
  vehicles->ChangeSirenType(SirenTypes::None);
  EXPECT_FALSE(Active().Siren->SirenActive);
}

TEST_F(Registry, NextSirenCyclesThroughEveryType) {
  Start();
  // The cycle starts from None, so the first call gives the stinger and the fourth comes back to
  // None.
  const SirenTypes order[] = {SirenTypes::Stinger, SirenTypes::Wail, SirenTypes::Yelp, SirenTypes::None};
  for (SirenTypes expected : order) {
    vehicles->NextSiren();
    EXPECT_EQ(Active().ActiveSirenType, expected);
  }
}

TEST_F(Registry, MutePausesAndResumesThePlayingSiren) {
  Start();
  EnterDriving();
  vehicles->ChangeSirenType(SirenTypes::Yelp);
  AudioSource* yelp = Handler().SelfVehicleAudio->YelpSource();
  ASSERT_TRUE(yelp->IsPlaying());
  vehicles->MuteSirens(true);
  // Muting has to pause the source rather than stop it, so that unmuting can continue it. Unmuting
  // must also leave the other sources silent, which the stinger check covers.
  EXPECT_TRUE(yelp->IsPaused());
  vehicles->MuteSirens(false);
  EXPECT_TRUE(yelp->IsPlaying());
  EXPECT_FALSE(Handler().SelfVehicleAudio->StingerSource()->IsPlaying());
}

TEST_F(Registry, ComplaintBubbleWaitsThirtySecondsThenShowsForFive) {
  GameObject* bubble = game.scene.CreateGameObject("Angry");
  // Hidden at the start, so finding it active later can only come from a collision report.
  bubble->SetActive(false);
  vehicles->AngryComment = bubble;
  Start();
  EnterDriving();
  // The waits are measured on the drive time, read here once the vehicle has settled.
  const float entered = vehicles->TotalDriveTime;
  vehicles->PlayerCollisionRegistered();
  EXPECT_FALSE(bubble->ActiveSelf());
  Seconds(29.0f);
  vehicles->PlayerCollisionRegistered();
  EXPECT_FALSE(bubble->ActiveSelf());
  // Runs only the part still missing to 31 s, about 2 s after the 29 s above, so the next
  // collision falls past the thirty-second wait.
  Seconds(31.0f - (vehicles->TotalDriveTime - entered));
  vehicles->PlayerCollisionRegistered();
  EXPECT_TRUE(bubble->ActiveSelf());
  // Half a second more than the five the bubble stays up, so the check does not sit right on the
  // limit.
  Seconds(5.5f);
  EXPECT_FALSE(bubble->ActiveSelf());
  vehicles->PlayerCollisionRegistered();
  EXPECT_FALSE(bubble->ActiveSelf());  // at most one bubble per 20 s after the last one went
}

}  // namespace
}  // namespace sv::test
