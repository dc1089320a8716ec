// Placing, hiding and moving the vehicles, what the game flow does to them on leaving a level and on
// getting out, and the numbers kept across runs.

#include "VehicleGameFixture.h"
#include "platform/prefs/PrefsStore.h"
#include "vehicles/TrailerController.h"

namespace sv::test {
namespace {

// Drives the vehicle manager through the events around a level: spawning, teleporting, walking,
// leaving, pausing and quitting. The tests start the game with a small roster, usually enter
// driving, call the manager or the scene, and then read the containers, bodies and totals.
// Anything the game reads while starting, such as stored preferences or the patient looks, has to
// be in place before Start. Listeners for the spawn event have to be added before driving begins.
class Placement : public VehicleGame {};

TEST_F(Placement, SpawnShowsOnlyTheActiveVehicleAndItsTrailer) {
  Start({WithTrailer(Entry("Ambulance")), WithTrailer(Entry("Pickup"))});
  std::vector<Rigidbody*> followed;
  // Collects a body for each spawn event, so the checks below can tell a missing event from a
  // repeated one.
  vehicles->VehicleSpawned.Add([&](VehicleData& v) { followed.push_back(v.SelfRigidbody.Get()); });
  EnterDriving({5.0f, 0.0f, -8.0f}, 90.0f);
  EXPECT_TRUE(vehicles->Vehicles[0].Container->ActiveSelf());
  EXPECT_TRUE(vehicles->Vehicles[0].TrailerContainer->ActiveSelf());
  EXPECT_FALSE(vehicles->Vehicles[1].Container->ActiveSelf());
  EXPECT_FALSE(vehicles->Vehicles[1].TrailerContainer->ActiveSelf());
  EXPECT_FALSE(Body().IsKinematic());
  EXPECT_NEAR(Active().Container->GetTransform().Position().x, 5.0f, 0.05f);
  ASSERT_EQ(followed.size(), 1u);
  EXPECT_EQ(followed[0], &Body());
  vehicles->HideAllVehicles();
  EXPECT_FALSE(vehicles->Vehicles[0].Container->ActiveSelf());
  EXPECT_FALSE(vehicles->Vehicles[0].TrailerContainer->ActiveSelf());
}

TEST_F(Placement, TeleportMovesVehicleAndTrailerByOneOffsetKeepingTheirMotion) {
  Start({WithTrailer(Entry("Ambulance"))});
  EnterDriving();
  // Hitches the trailer first, so the teleport has to carry two joined bodies.
  vehicles->RebuildJoint(nullptr, false);
  Drive(1.0f);
  Seconds(2.0f);
  Rigidbody& trailer = *Active().TrailerControl->SelfRigidbody;
  const Vector3 carBefore = Body().Position();
  const Vector3 trailerBefore = trailer.Position();
  const Vector3 velocity = Body().Velocity();
  // Returns the offset really applied. The requested height of 0 is replaced: a car at a height of
  // 0.1 would get -0.1 and end at 0.
  const Vector3 used = vehicles->SeamlessTeleportVehicle({-1000.0f, 0.0f, 500.0f});
  EXPECT_NEAR(used.x, -1000.0f, 1e-3f);
  EXPECT_NEAR(used.z, 500.0f, 1e-3f);
  EXPECT_NEAR(used.y, -carBefore.y, 1e-3f);  // dropped onto the road found below
  // Read before another frame runs, so physics has had no chance to alter the velocity.
  EXPECT_NEAR(Body().Velocity().z, velocity.z, 1e-4f);
  Frames(1);
  EXPECT_NEAR(Body().Position().x, carBefore.x - 1000.0f, 0.5f);
  EXPECT_NEAR(trailer.Position().x, trailerBefore.x - 1000.0f, 0.5f);
  // The gap between the bodies must survive. With different offsets the joint would be stretched
  // by the difference.
  EXPECT_NEAR(trailer.Position().z - Body().Position().z, trailerBefore.z - carBefore.z, 0.5f);
  EXPECT_GT(Speed(), 5.0f);
  EXPECT_FALSE(Active().TrailerControl->IsTrailerBroken());
}

TEST_F(Placement, WalkingFreezesEveryVehicleAndHidesTheDriver) {
  Start({Entry("Ambulance"), Entry("Pickup")});
  EnterDriving();
  // False means on foot: every body is frozen, including the vehicle that is not in use.
  vehicles->ApplyVehicleMode(false);
  for (const VehicleData& v : vehicles->Vehicles)
    EXPECT_EQ(v.SelfRigidbody->Constraints(), RigidbodyConstraints::FreezeAll) << v.BikeName;
  EXPECT_FALSE(Handler().ambulanceDriver->ActiveSelf());
  vehicles->ApplyVehicleMode(true);
  for (const VehicleData& v : vehicles->Vehicles)
    EXPECT_EQ(v.SelfRigidbody->Constraints(), RigidbodyConstraints::None) << v.BikeName;
  EXPECT_TRUE(Handler().ambulanceDriver->ActiveSelf());
}

TEST_F(Placement, LeavingTheLevelPutsTheVehicleBackStoppedAndHidden) {
  Start();
  EnterDriving({30.0f, 0.0f, 30.0f});
  Drive(1.0f);
  Seconds(1.0f);
  // Gives the drag a value other than 0, so the check below proves that cleanup resets it.
  Body().SetDrag(3.0f);
  vehicles->CleanupLevelVehicles();
  EXPECT_FALSE(Active().Container->ActiveSelf());
  EXPECT_FLOAT_EQ(Body().Drag(), 0.0f);
  EXPECT_FLOAT_EQ(Body().Velocity().Magnitude(), 0.0f);
  EXPECT_LT(Active().Container->GetTransform().Position().Magnitude(), 1e-4f);  // its authored pose
}

TEST_F(Placement, StoredNumbersAreReadAtStart) {
  PrefsStore& prefs = PrefsStore::Current();
  prefs.SetFloat("DriveDistance", 7.5f);
  prefs.SetFloat("DriveTime", 1234.0f);
  // Mileage is stored per vehicle under its id. Nothing is stored here for vehicle 0, which
  // therefore reads 0.
  prefs.SetFloat("DriveDistance_1", 2.25f);
  Start({Entry("Ambulance"), Entry("Pickup")});
  EXPECT_FLOAT_EQ(vehicles->TotalDriveDistance, 7.5f);
  EXPECT_FLOAT_EQ(vehicles->TotalDriveTime, 1234.0f);
  EXPECT_FLOAT_EQ(vehicles->Vehicles[0].Mileage, 0.0f);
  EXPECT_FLOAT_EQ(vehicles->Vehicles[1].Mileage, 2.25f);
  // The session distance starts at 0 even when a total was stored.
  EXPECT_FLOAT_EQ(vehicles->TotalDriveDistanceSession, 0.0f);
}

TEST_F(Placement, QuitAndPauseWriteTheTime) {
  Start();
  EnterDriving();
  // Rewrites the velocity to 20 m/s during the run, so distance builds up along with time.
  Seconds(1.0f, [&] { Body().SetVelocity(Handler().GetTransform().Forward() * 20.0f); });
  game.scene.SendApplicationPause(true);
  PrefsStore& prefs = PrefsStore::Current();
  // The fallback of -1 cannot equal a driven time, so a key that was never written fails the
  // check.
  EXPECT_FLOAT_EQ(prefs.GetFloat("DriveTime", -1.0f), vehicles->TotalDriveTime);
  EXPECT_FLOAT_EQ(prefs.GetFloat("DriveDistance", -1.0f), vehicles->TotalDriveDistance);
  Seconds(1.0f);
  game.scene.SendApplicationQuit();
  // The second run has made the time stored at the pause out of date, so a match shows that
  // quitting writes again.
  EXPECT_FLOAT_EQ(prefs.GetFloat("DriveTime", -1.0f), vehicles->TotalDriveTime);
  EXPECT_GT(vehicles->TotalDriveTime, 1.9f);
}

TEST_F(Placement, SavedChoiceIsRestored) {
  Start({Entry("Ambulance"), Entry("Pickup"), Entry("Truck")});
  game.save->PlayerAnalytics.LastSelectedVehicleID = 2;
  vehicles->LoadSavedVehicleSelection();
  EXPECT_EQ(vehicles->ActiveVehicleId, 2);
  EXPECT_EQ(Active().BikeName, "Truck");
}

TEST_F(Placement, LastVelocitiesComeBackAfterATrafficContact) {
  Start();
  EnterDriving();
  Drive(1.0f);
  Seconds(2.0f);
  const Vector3 recorded = vehicles->LastVelocity;
  EXPECT_GT(recorded.Magnitude(), 5.0f);
  // Stands in for the speed lost in a collision. No frame runs before the restore, so the recorded
  // value is still the one from driving.
  Body().SetVelocity(Vector3::zero());
  vehicles->RestoreLastPlayerVelocities();
  EXPECT_NEAR((Body().Velocity() - recorded).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(Placement, PatientCopyLiesInsideUntilHidden) {
  vehicles->PatientLooks.push_back(
      {3, [](Scene& scene, Transform* parent) { return scene.CreateGameObject("Patient (copy)", parent); }});
  Start();
  Transform& stretcher = *Handler().stretcherPosition;
  // No look is registered under 1, so nothing may be placed on the stretcher.
  Handler().ShowHumanById(1);
  EXPECT_EQ(stretcher.ChildCount(), 0);
  Handler().ShowHumanById(3);
  ASSERT_EQ(stretcher.ChildCount(), 1);
  EXPECT_EQ(stretcher.GetChild(0)->GetGameObject().Name(), "Patient (copy)");
  Handler().HideHumans();
  // The child is counted after a frame, which leaves room for a removal that is not immediate.
  Frames(1);
  EXPECT_EQ(stretcher.ChildCount(), 0);
}

}  // namespace
}  // namespace sv::test
