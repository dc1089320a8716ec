// What the camera hears from the vehicle manager: the spawned vehicle it follows, and the tyres whose
// skid turns the chase to the vehicle's nose.

#include <gtest/gtest.h>

#include "player/CameraTestScene.h"

namespace sv::test {
namespace {

TEST(CameraEvents, TheDrivingCameraFollowsWhatTheVehicleManagerSpawns) {
  CameraTestScene t;
  t.Start();
  ASSERT_FALSE(t.manager->ActiveFollowTarget);
  t.vehicles->SpawnVehicle(nullptr, {50.0f, 0.0f, 50.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
  EXPECT_EQ(t.manager->ActiveFollowTarget.Get(), t.body);

  // And the level entry's placement then lands behind it.
  t.manager->SetCameraMode(CameraMode::IngameDriving);
  t.manager->SetCameraAngle(t.manager->CameraAngle, false);
  t.manager->SetInitialCamera(t.thirdPerson);
  EXPECT_LT(t.Cam().Position().x, 50.0f - 8.0f);
  EXPECT_NEAR(t.Cam().Position().z, 50.0f, 1e-3f);
}

TEST(CameraEvents, ASkidTurnsTheChaseToTheNoseUntilTheTyresGripAgain) {
  CameraTestScene t;
  t.Start();
  // The level-start override survives a grip; a skid's own override does not.
  t.manager->SetInitialCamera(t.thirdPerson);
  t.vehicles->TyresGripped.Invoke();
  EXPECT_TRUE(t.manager->UseVelocityOverride);
  t.vehicles->TyresSkidded.Invoke({1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(t.manager->VeloFromTireSkid);
  EXPECT_EQ(t.manager->VelocityOverride, Vector3(1.0f, 0.0f, 0.0f));
  t.vehicles->TyresGripped.Invoke();
  EXPECT_FALSE(t.manager->UseVelocityOverride);
}

TEST(CameraEvents, ACameraGoneLeavesNoListenerOnTheVehicles) {
  CameraTestScene t;
  t.Start();
  ASSERT_FALSE(t.vehicles->VehicleSpawned.Empty());
  Destroy(t.cameraManagerObject);
  t.Run(0.02f);
  ASSERT_EQ(CameraManager::Instance, nullptr);
  EXPECT_TRUE(t.vehicles->VehicleSpawned.Empty());
  EXPECT_TRUE(t.vehicles->TyresSkidded.Empty());
  EXPECT_TRUE(t.vehicles->TyresGripped.Empty());
  t.vehicles->SpawnVehicle(nullptr, {5.0f, 0.0f, 5.0f}, Quaternion::Identity());
}

}  // namespace
}  // namespace sv::test
