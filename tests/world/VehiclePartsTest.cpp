// The player vehicle's parts in the running game: the rear doors swing on their hinges, a trailer sets
// off loaded and rides its cargo on the bed, its loader, cargo, unhitch and repair buttons move and sound
// what they should, its tow rope is drawn from hitch to drawbar, and the crash detector reports.

#include <cmath>
#include <string>

#include "PlayedWorld.h"
#include "StoredRecords.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "screens/MessagePopupManager.h"
#include "state/GameState.h"
#include "vehicles/RandomItemSpawner.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleHandler.h"
#include "world/RearDoorSwing.h"

namespace sv::test {
namespace {

class VehicleParts : public PlayedWorld {
 protected:
  /// The game with its sounds, entered with roster vehicle `id` (as the last one chosen).
  void EnterWith(int id) {
    AnalyticsStore progress;
    progress.LastSelectedVehicleID = id;
    StoreRecord(*prefs, progress);
    scene.AddSystem<AudioSystem>(audio);
    world = BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth});
    ASSERT_TRUE(world.has_value());
    EnterCity();
    ASSERT_EQ(Vehicles().ActiveVehicleId, id);
  }
  VehicleData& Active() const { return Vehicles().GetActiveVehicle(); }
  TrailerController& Trailer() const { return *Active().TrailerControl.Get(); }
  void ClickTrailerButton(const std::string& name) {
    Transform* button = world->Root->GetTransform().Find("Ingame/SafeArea/TrailerControls/" + name);
    ASSERT_NE(button, nullptr) << name;
    UIEventListener::Get(button->GetGameObject()).OnClick();
  }
  static bool Playing(const Ref<AudioSourceComponent>& sound) { return sound && sound->Source().IsPlaying(); }
  std::vector<GameObject*> Cargo() const {
    std::vector<GameObject*> out;
    for (const ItemSpawnerGroups& group : Trailer().ItemSpawnerGroups)
      for (const Ref<RandomItemSpawner>& spawner : group.ItemSpawners)
        for (const Ref<GameObject>& item : spawner->ActiveItems)
          if (item) out.push_back(item.Get());
    return out;
  }

  AudioDevice audio{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    s.SampleRate = 8000;
    return s;
  }()};
  AudioMixer mixer;
  SoundSynth synth;
};

TEST_F(VehicleParts, TheDoorsButtonSwingsTheRearDoorsOpenAndShut) {
  EnterWith(0);
  RearDoorSwing* doors = Active().Container->GetComponent<RearDoorSwing>();
  ASSERT_NE(doors, nullptr);
  Transform* left = doors->LeftHinge.Get();
  Transform* right = doors->RightHinge.Get();
  ASSERT_TRUE(left && right);
  ASSERT_TRUE(Click(BT::ToggleDoors));
  Frames(60);
  EXPECT_FLOAT_EQ(doors->Openness(), 1.0f);
  // Open, the free edge of each door stands out behind the vehicle.
  const Transform& body = Active().Container->GetTransform();
  for (Transform* hinge : {left, right}) {
    const Vector3 door = hinge->GetChild(0)->Position() - hinge->Position();
    EXPECT_LT(Vector3::Dot(door, body.Forward()), -0.3f) << hinge->GetGameObject().Name();
  }
  ASSERT_TRUE(Click(BT::ToggleDoors));
  Frames(60);
  EXPECT_FLOAT_EQ(doors->Openness(), 0.0f);
}

TEST_F(VehicleParts, ATrailerSetsOffLoadedAndTheCargoRidesOnTheBed) {
  EnterWith(1);
  Frames(100);
  const std::vector<GameObject*> cargo = Cargo();
  ASSERT_GE(cargo.size(), 3u);
  const Transform& trailer = Trailer().GetTransform();
  for (GameObject* item : cargo) {
    const Vector3 local = trailer.InverseTransformPoint(item->GetTransform().Position());
    EXPECT_LT(std::fabs(local.x), 1.0f) << item->Name();
    EXPECT_GT(local.y, 0.6f) << item->Name() << " lies on the bed";
    EXPECT_LT(local.y, 1.1f) << item->Name();
  }
  // The cargo button replaces the load. The old items are watched through references, which clear when
  // an object is destroyed, rather than read through pointers that dangle once it is.
  std::vector<Ref<GameObject>> old(cargo.begin(), cargo.end());
  ClickTrailerButton("CargoButton");
  Frames(2);
  EXPECT_GE(Cargo().size(), 3u);
  for (const Ref<GameObject>& item : old) EXPECT_TRUE(!item || !item->ActiveInHierarchy());
}

TEST_F(VehicleParts, TheLoaderButtonMovesTheRampWithThePumpRunning) {
  EnterWith(3);
  ASSERT_FALSE(Trailer().SpecialParts.empty());
  Transform* ramp = Trailer().SpecialParts[0].Get();
  const float down = ramp->LocalEulerAngles().x;
  ClickTrailerButton("LoaderButton");
  Frames(10);
  EXPECT_TRUE(Playing(Trailer().HydraulicSound));
  Frames(100);  // a full stroke at 0.75 per second takes 1.33 s
  EXPECT_FLOAT_EQ(Trailer().SpecialProgress, 1.0f);
  EXPECT_FALSE(Playing(Trailer().HydraulicSound));
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(ramp->LocalEulerAngles().x, down)), 90.0f);
}

TEST_F(VehicleParts, UnhitchingSnapsTheRopeAndRepairingCouplesItAgainWithTheirSounds) {
  EnterWith(1);
  Frames(20);
  GameObject* rope = Trailer().TowRope.Get();
  ASSERT_NE(rope, nullptr);
  ASSERT_TRUE(rope->ActiveInHierarchy());
  // Drawn from the vehicle's hitch to the trailer's drawbar, its middle sagging towards the road.
  const std::vector<Vector3> line = rope->GetComponent<LineRenderer>()->WorldPositions();
  ASSERT_EQ(line.size(), 3u);
  EXPECT_LT(line[1].y, std::min(line[0].y, line[2].y) - 0.2f);
  EXPECT_LT(Vector3::Distance(line[2], Trailer().HitchPoint->Position()), 0.05f);
  ClickTrailerButton("UnlinkTrailerButton");
  Frames(1);
  EXPECT_TRUE(Playing(Trailer().TrailerSnapSound));
  EXPECT_FALSE(rope->ActiveInHierarchy());
  ClickTrailerButton("RepairTrailerButton");
  Frames(1);
  EXPECT_TRUE(Playing(Trailer().TrailerRepairSound));
  EXPECT_TRUE(rope->ActiveInHierarchy());
}

TEST_F(VehicleParts, TheCrashDetectorReportsABuildingHitWithAPatientAboardAndAPedestrian) {
  EnterWith(0);
  ASSERT_FALSE(scene.FindGameObjectsWithTag("Building").empty()) << "the city's walls count as buildings";
  int crashes = 0;
  Vehicles().CrashedWithPatient.Add([&crashes] { ++crashes; });
  GameState::For(scene).PersonIsInAmbulance = true;
  const Transform& body = Active().Container->GetTransform();
  auto Block = [&](const char* tag, float ahead) {
    GameObject* block = scene.CreateGameObject(tag);
    block->SetTag(tag);
    block->GetTransform().SetPosition(body.Position() + body.Forward() * ahead + Vector3{0.0f, 1.0f, 0.0f});
    block->GetTransform().SetRotation(body.Rotation());
    block->AddComponent<BoxCollider>()->SetSize({6.0f, 2.0f, 1.0f});
    return block;
  };
  Block("Building", 12.0f);
  input.PressKey(KeyCode::W);
  Frames(150);
  input.ReleaseKey(KeyCode::W);
  EXPECT_EQ(crashes, 1) << "one crash for one contact, however long it lasts";

  GameState::For(scene).PersonIsInAmbulance = false;
  Block("People", -4.0f);  // stepping out behind the vehicle as it reverses
  input.PressKey(KeyCode::S);
  Frames(150);
  input.ReleaseKey(KeyCode::S);
  ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());
  EXPECT_EQ(MessagePopupManager::Instance->TitleLabel->Text(), "Mission Failed");
  EXPECT_EQ(crashes, 1);
}

}  // namespace
}  // namespace sv::test
