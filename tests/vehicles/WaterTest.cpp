// Driving into water through Bullet's trigger volumes: the entry speed, the one level reset after half a
// second in game, and the state cleared on leaving; and the plain in-water flag.

#include "VehicleGameFixture.h"
#include "vehicles/WaterCollisionHandler.h"
#include "vehicles/WaterDetectionHandler.h"

namespace sv::test {
namespace {

class Water : public VehicleGame {
 protected:
  GameObject* lake = nullptr;
  WaterDetectionHandler* detector = nullptr;

  void StartWithLake() {
    lake = game.scene.CreateGameObject("Lake");
    lake->SetTag("Water");
    lake->GetTransform().SetPosition({0.0f, 1.0f, 60.0f});
    auto* volume = lake->AddComponent<BoxCollider>();
    volume->SetSize({40.0f, 4.0f, 40.0f});
    volume->SetIsTrigger(true);
    Start();
    detector = Active().Container->AddComponent<WaterDetectionHandler>();
    EnterDriving();
  }
  WaterCollisionHandler& Handler() { return *Active().CarScript->SelfWaterCollisionHandler; }
};

TEST_F(Water, EntryAt20MetresPerSecondLeaves5) {
  StartWithLake();
  Body().SetVelocity({0.0f, 0.0f, 20.0f});
  for (int i = 0; i < 200 && !Handler().IsTouchingWater(); ++i)
    Frames(1, [&] {
      if (!Handler().IsTouchingWater()) Body().SetVelocity({0.0f, Body().Velocity().y, 20.0f});
    });
  ASSERT_TRUE(Handler().IsTouchingWater());
  EXPECT_NEAR(Body().Velocity().Magnitude(), WaterCollisionHandler::EntrySpeed, 1e-3f);
  EXPECT_TRUE(detector->IsInWater());
}

TEST_F(Water, HalfASecondInGameInWaterResetsTheLevelOnce) {
  // As the vehicle is reported wrecked, before the game flow's respawn answers it.
  bool triggered = false;
  float drag = 0.0f;
  vehicles->CarDestroyed.Add([&] {
    triggered = Handler().HasScriptTriggered();
    drag = Body().Drag();
  });
  StartWithLake();
  Body().SetVelocity({0.0f, 0.0f, 20.0f});
  int framesInWater = 0;
  for (int i = 0; i < 200 && carDestroyed == 0; ++i) {
    Frames(1);
    if (Handler().IsTouchingWater()) ++framesInWater;
  }
  EXPECT_EQ(carDestroyed, 1);
  // 2 per second of in-game time: the lock reaches 1 on the 25th frame of 0.02 s.
  EXPECT_GE(framesInWater, 24);
  EXPECT_LE(framesInWater, 26);
  EXPECT_TRUE(triggered);
  EXPECT_FLOAT_EQ(drag, 2.0f);
  // The level is left and entered again.
  EXPECT_TRUE(game.screenManager->IsScreenTopmost(ScreenManager::ScreenType::Loading));
  Seconds(2.0f);
  EXPECT_EQ(carDestroyed, 1);
}

TEST_F(Water, TimeOutsideTheGameScreenDoesNotCount) {
  StartWithLake();
  Body().SetVelocity({0.0f, 0.0f, 20.0f});
  for (int i = 0; i < 200 && !Handler().IsTouchingWater(); ++i) Frames(1);
  const float lock = Handler().EngineHydroLockPercent;
  game.screenManager->SetScreen(ScreenManager::ScreenType::Pause, false);
  Seconds(2.0f);
  EXPECT_EQ(carDestroyed, 0);
  EXPECT_FLOAT_EQ(Handler().EngineHydroLockPercent, lock);
  EXPECT_LT(lock, 0.1f);
}

TEST_F(Water, LeavingTheWaterClearsEverything) {
  StartWithLake();
  Body().SetVelocity({0.0f, 0.0f, 20.0f});
  for (int i = 0; i < 200 && carDestroyed == 0; ++i) Frames(1);
  ASSERT_EQ(carDestroyed, 1);
  // The flow leaves and re-enters the level; the vehicle comes back out of the water.
  Seconds(1.5f);
  ASSERT_TRUE(game.screenManager->IsIngame());
  vehicles->SpawnVehicle(nullptr, {0.0f, 0.0f, -30.0f}, Quaternion::Identity());
  Frames(3);
  EXPECT_FALSE(Handler().IsTouchingWater());
  EXPECT_FALSE(Handler().HasScriptTriggered());
  EXPECT_FLOAT_EQ(Handler().EngineHydroLockPercent, 0.0f);
  EXPECT_FALSE(detector->IsInWater());
  EXPECT_FLOAT_EQ(Body().AngularDrag(), 0.0f);
}

}  // namespace
}  // namespace sv::test
