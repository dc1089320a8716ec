/*
 * Checks the callbacks that LinkCamera fills in for the game flow and for the vehicles, with a
 * real camera manager behind them. Calls made through the two link objects must change the angle,
 * mode, follow target and velocity override, and must report the camera's position. One test hands
 * the vehicle links to the vehicle manager, so that a spawn reaches the camera by itself. The last
 * one destroys the camera first and expects the same calls to have no effect.
 */
#include <gtest/gtest.h>

#include "game/GameManagerLinks.h"
#include "player/CameraLinks.h"
#include "player/CameraTestScene.h"
#include "vehicles/VehicleManagerLinks.h"

namespace sv::test {
namespace {

TEST(CameraLinks, TheGameFlowAndTheVehiclesReachTheCameraThroughTheirLinks) {
  CameraTestScene t;
  t.Start();
  GameManagerLinks game;
  VehicleManagerLinks vehicles;
  LinkCamera(*t.manager, game, vehicles);

  vehicles.SetCameraFollowTarget(t.body);
  EXPECT_EQ(t.manager->ActiveFollowTarget.Get(), t.body);
  t.manager->SetCameraMode(CameraMode::IngameDriving);
  game.NextCameraAngle();
  EXPECT_EQ(t.manager->CameraAngle, 1);
  EXPECT_EQ(t.game.toastLabel->Text(), "1st Person Camera");

  // The level-start override survives a skid release; a skid's own override does not.
  t.manager->SetInitialCamera(t.thirdPerson);
  vehicles.DisableOverrideVelocity();
  EXPECT_TRUE(t.manager->UseVelocityOverride);
  vehicles.EnableOverrideVelocity({1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(t.manager->VeloFromTireSkid);
  EXPECT_EQ(t.manager->VelocityOverride, Vector3(1.0f, 0.0f, 0.0f));
  vehicles.DisableOverrideVelocity();
  EXPECT_FALSE(t.manager->UseVelocityOverride);

  t.Cam().SetPosition({4.0f, 5.0f, 6.0f});
  EXPECT_EQ(game.PlayerCameraPosition(), Vector3(4.0f, 5.0f, 6.0f));
  game.SetMenuCameraMode();
  EXPECT_EQ(t.manager->CurrentCameraMode, CameraMode::Menu);
}

TEST(CameraLinks, SpawningTheActiveVehicleMakesItTheFollowTarget) {
  CameraTestScene t;
  t.Start();
  GameManagerLinks game;
  VehicleManagerLinks vehicles;
  LinkCamera(*t.manager, game, vehicles);
  // LinkCamera has already filled the links at this point, and they must be in place before the
  // spawn that is expected to set the target.
  t.vehicles->SetLinks(vehicles);
  ASSERT_FALSE(t.manager->ActiveFollowTarget);
  t.vehicles->SpawnVehicle(nullptr, {50.0f, 0.0f, 50.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
  EXPECT_EQ(t.manager->ActiveFollowTarget.Get(), t.body);

  // And the level entry's placement then lands behind it.
  t.manager->SetCameraMode(CameraMode::IngameDriving);
  t.manager->SetCameraAngle(t.manager->CameraAngle, false);
  t.manager->SetInitialCamera(t.thirdPerson);
  // At yaw 90 the vehicle faces +x, so behind it means a smaller x and an unchanged z.
  EXPECT_LT(t.Cam().Position().x, 50.0f - 8.0f);
  EXPECT_NEAR(t.Cam().Position().z, 50.0f, 1e-3f);
}

TEST(CameraLinks, LinksOutlivingTheCameraDoNothing) {
  CameraTestScene t;
  t.Start();
  GameManagerLinks game;
  VehicleManagerLinks vehicles;
  LinkCamera(*t.manager, game, vehicles);
  Destroy(t.cameraManagerObject);
  // One frame is run so that the destruction takes effect before the links are called.
  t.Run(0.02f);
  ASSERT_EQ(CameraManager::Instance, nullptr);

  game.NextCameraAngle();
  game.SetMenuCameraMode();
  vehicles.EnableOverrideVelocity({1.0f, 0.0f, 0.0f});
  vehicles.DisableOverrideVelocity();
  vehicles.SetCameraFollowTarget(t.body);
  // With no camera left to ask, the position falls back to a default vector.
  EXPECT_EQ(game.PlayerCameraPosition(), Vector3());
  EXPECT_EQ(t.game.toastLabel->Text(), "");
}

}  // namespace
}  // namespace sv::test
