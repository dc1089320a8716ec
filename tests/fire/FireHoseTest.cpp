/*
 * Switches the fire engine's hose by key, by HUD button and by driving off, and checks how the
 * stream, the tank and the HUD respond. The tests begin with Parked(), since water is refused on
 * the move. Time then passes as frames are run, 50 to a second. Two flags are kept apart:
 * IsWaterOn is the switch, IsSpraying tells whether water really comes out. Some tests write Water
 * or the truck's velocity directly, then run frames so that the game reacts to the new state.
 */
#include <cmath>

#include "FireGameFixture.h"
#include "fire/HoseControls.h"
#include "fire/WaterParticleCollisionHandler.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "player/CameraManager.h"
#include "screens/MessagePopupManager.h"

namespace sv::test {
namespace {

class FireHoseTest : public FireGameFixture {
 protected:
  ParticleSystem& stream() const { return *hose().Stream->MainParticleSystem; }
  // The path is relative to Ingame/SafeArea; one that finds nothing gives null, so it must match
  // the HUD's names.
  GameObject* Hud(const char* path) const {
    Transform* t = world.Root->GetGameObject().GetTransform().Find(std::string("Ingame/SafeArea/") + path);
    return t ? &t->GetGameObject() : nullptr;
  }
  /// Parked: in the fire engine, standing still where the level starts.
  void Parked() {
    EnterInFireEngine();
    // The engine needs these frames to come to rest: above StandingSpeed the water would not
    // switch on.
    Frames(100);
    ASSERT_LT(vehicles().GetActiveVehicle().SelfRigidbody->Velocity().Magnitude(), FireHose::StandingSpeed);
  }
};

TEST_F(FireHoseTest, TheWaterKeySwitchesTheStreamOnAndOffFromTheCabAndTheTankEmpties) {
  Parked();
  EXPECT_TRUE(Hud("HoseButton")->ActiveSelf());
  EXPECT_TRUE(Hud("WaterBar")->ActiveSelf());
  const float full = hose().Water;
  EXPECT_FLOAT_EQ(full, 0.75f * 3000.0f) << "the fire engine carries three quarters of the base amount";
  EXPECT_EQ(Hud("WaterBar/Litres")->GetComponent<UILabel>()->Text(), "2250 L");

  TapKey(KeyCode::E);
  Frames(48);  // about a second
  EXPECT_TRUE(hose().IsSpraying());
  EXPECT_GT(stream().ParticleCount(), 100);
  // One second at 50 litres a second takes 2250 down to about 2200. The slack of three frames, 3
  // litres, covers frames that the key tap itself may use.
  EXPECT_NEAR(hose().Water, full - 50.0f * 50 * kDt, 50.0f * 3 * kDt);
  EXPECT_EQ(Hud("HoseButton/Caption")->GetComponent<UILabel>()->Text(), HoseControls::WaterOffCaption);
  EXPECT_TRUE(Hud("AimHint")->ActiveSelf());
  // The stream leaves from the roof monitor, above the cab.
  EXPECT_GT(hose().Stream->GetTransform().Position().y, truck().Position().y + 2.5f);

  TapKey(KeyCode::E);
  EXPECT_FALSE(hose().IsSpraying());
  EXPECT_FALSE(stream().IsPlaying());
  const float left = hose().Water;
  Frames(50);
  EXPECT_FLOAT_EQ(hose().Water, left);

  // The key that answers a dialog over the HUD leaves the water alone.
  MessagePopupManager::Instance->ShowMessage("Keyboard Controller Detected", "...");
  TapKey(KeyCode::E);
  EXPECT_FALSE(hose().IsWaterOn);
}

TEST_F(FireHoseTest, WhileTheWaterRunsTheDrivingKeysAimTheMonitorAndTheEngineStaysPut) {
  Parked();
  TapKey(KeyCode::E);
  const Vector3 standing = truck().Position();
  const float yaw = hose().AimYaw, pitch = hose().AimPitch;
  input.PressKey(KeyCode::D);
  input.PressKey(KeyCode::W);
  Frames(50);
  input.ReleaseKey(KeyCode::D);
  input.ReleaseKey(KeyCode::W);
  Frames(1);
  EXPECT_GT(hose().AimYaw, yaw + 20.0f) << "turned right";
  EXPECT_GT(hose().AimPitch, pitch + 20.0f) << "raised";
  EXPECT_LT((truck().Position() - standing).Magnitude(), 0.3f) << "held on its brakes";
  EXPECT_TRUE(hose().IsSpraying());
  // The aim angles must also reach the nozzle: its direction in the world has to lean to the
  // truck's right and upwards.
  Vector3 from, along;
  hose().Nozzle(from, along);
  EXPECT_GT(Vector3::Dot(along, truck().Right()), 0.3f);
  EXPECT_GT(along.y, 0.4f);
}

TEST_F(FireHoseTest, DrivingOffTurnsTheWaterOffAndAnEmptyTankGivesNone) {
  Parked();
  TapKey(KeyCode::E);
  ASSERT_TRUE(hose().IsSpraying());
  Rigidbody& body = *vehicles().GetActiveVehicle().SelfRigidbody;
  body.SetVelocity(truck().Forward() * 5.0f);
  Frames(1);
  EXPECT_FALSE(hose().IsWaterOn);
  EXPECT_FALSE(hose().IsSpraying());
  // Set again so that the key is tapped at speed, whatever the last frame did to the velocity.
  body.SetVelocity(truck().Forward() * 5.0f);
  TapKey(KeyCode::E);
  EXPECT_FALSE(hose().IsWaterOn) << "no water on the move";
  EXPECT_EQ(LastToast(), HoseControls::StopFirstToast);
  body.SetVelocity(Vector3::zero());
  Frames(50);

  // 20 litres at 50 a second last 0.4 s, or 20 frames, so the tank is empty before the 30 are
  // over.
  hose().Water = 20.0f;
  TapKey(KeyCode::E);
  EXPECT_TRUE(hose().IsSpraying());
  Frames(30);
  EXPECT_FALSE(hose().IsSpraying()) << "ran dry";
  EXPECT_FLOAT_EQ(hose().Water, 0.0f);
  EXPECT_EQ(LastToast(), HoseControls::RanDryToast);
  TapKey(KeyCode::E);
  EXPECT_FALSE(hose().IsSpraying()) << "no water, no stream";
  Frames(200);  // what was in the air has landed
  EXPECT_EQ(stream().ParticleCount(), 0);
}

TEST_F(FireHoseTest, TheTankFillsAtTheFireStationAndNowhereElse) {
  Parked();
  hose().Water = 100.0f;
  Frames(50);
  EXPECT_FLOAT_EQ(hose().Water, 100.0f) << "the spawn is not at the station";
  ASSERT_FALSE(hose().RefillPoints.empty());
  truck().SetPosition(hose().RefillPoints[0]->Position() + Vector3(0.0f, 0.4f, 0.0f));
  Frames(30);
  // Set back to 100 because the settling frames may already have added water. One second at 150
  // litres a second then gives 250, with two frames, 6 litres, of slack.
  hose().Water = 100.0f;
  Frames(50);
  EXPECT_NEAR(hose().Water, 100.0f + 150.0f, 150.0f * 2 * kDt);
}

TEST_F(FireHoseTest, OnFootTheOtherWaterKeyWorksNearTheEngineWithTheStreamFromThePlayersView) {
  Parked();
  GameManager::Instance->SetVehicleMode(false);
  Frames(2);
  EXPECT_TRUE(Hud("HoseButton")->ActiveInHierarchy()) << "the hose button shows on foot too";
  TapKey(KeyCode::Q);
  Frames(10);
  ASSERT_TRUE(hose().IsSpraying());
  const Transform& view = world.MainCamera->GetTransform();
  // On foot the stream starts within a metre of the camera and follows its view; a dot product of
  // 0.9 allows about 26 degrees between them.
  EXPECT_LT((hose().Stream->GetTransform().Position() - view.Position()).Magnitude(), 1.0f);
  EXPECT_GT(Vector3::Dot(hose().Stream->GetTransform().Forward(), view.Forward()), 0.9f);
  // Walked beyond the hose's reach.
  world.MainCamera->GetTransform().SetPosition(truck().Position() + Vector3(0.0f, 2.0f, 40.0f));
  Frames(2);
  EXPECT_FALSE(hose().IsSpraying());
  EXPECT_FALSE(hose().IsWaterOn);
}

TEST_F(FireHoseTest, TheHoseButtonIsOnlyThereInAFireEngine) {
  Parked();
  Click("Ingame/SafeArea/HoseButton");
  EXPECT_TRUE(hose().IsWaterOn);
  Click("Ingame/SafeArea/HoseButton");
  EXPECT_FALSE(hose().IsWaterOn);
  // Vehicle 0 is the ambulance: the hose's HUD parts go, and no hose is active for the key.
  vehicles().OnVehicleChanged(0, true);
  Frames(1);
  EXPECT_FALSE(Hud("HoseButton")->ActiveSelf());
  EXPECT_FALSE(Hud("WaterBar")->ActiveSelf());
  TapKey(KeyCode::E);  // nothing to switch
  EXPECT_EQ(HoseControls::ActiveHose(), nullptr);
}

}  // namespace
}  // namespace sv::test
