// Going into a building's interior and back out: the 15-frame wait, the pose kept relative to the doors,
// and the door shutting behind the player.

#include "OnFootScene.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "player/InteriorController.h"
#include "player/InteriorDoor.h"

namespace sv::test {
namespace {

// The pose of `t` seen from `frame`: position and rotation in its axes.
struct RelativePose {
  Vector3 position;
  Quaternion rotation;
};
RelativePose Seen(const Transform& frame, const Transform& t) {
  return {frame.InverseTransformPoint(t.Position()), Quaternion::Inverse(frame.Rotation()) * t.Rotation()};
}
void ExpectSame(const RelativePose& a, const RelativePose& b) {
  EXPECT_LT(Vector3::Distance(a.position, b.position), 1e-4f);
  EXPECT_GT(std::fabs(Quaternion::Dot(a.rotation, b.rotation)), 1.0f - 1e-6f);
}

class InteriorTest : public ::testing::Test {
 protected:
  AudioDevice device{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    return s;
  }()};
  OnFootScene t;
  SoundSynth synth;
  SoundManager* sounds = nullptr;
  Transform* door = nullptr;
  InteriorController* interior = nullptr;
  int entering = 0, entered = 0, exited = 0;

  void SetUp() override {
    t.scene.AddSystem<AudioSystem>(device);
    sounds = t.scene.CreateGameObject("Sounds")->AddComponent<SoundManager>();
    sounds->CreateSources(synth);

    // The street door faces -x; the room lies under the town, its entrance turned another way.
    door = &t.scene.CreateGameObject("ShopDoor")->GetTransform();
    door->SetPositionAndRotation({20.0f, 0.0f, 30.0f}, Quaternion::Euler(0.0f, -90.0f, 0.0f));
    GameObject* room = t.scene.CreateGameObject("ShopInterior");
    room->GetTransform().SetPosition({0.0f, -60.0f, 0.0f});
    GameObject* floor = t.Box("Floor", "Interior", {0.0f, -60.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    floor->GetTransform().SetParent(&room->GetTransform());
    GameObject* entrance = t.scene.CreateGameObject("Entrance", &room->GetTransform());
    entrance->GetTransform().SetLocalPosition({3.0f, 0.0f, -4.0f});
    entrance->GetTransform().SetLocalEulerAngles({0.0f, 150.0f, 0.0f});
    interior = room->AddComponent<InteriorController>();
    interior->entranceTrigger = &entrance->GetTransform();
    interior->EnteringStarted += Delegate<>::FromFunction([this] { ++entering; });
    interior->Entered += Delegate<>::FromFunction([this] { ++entered; });
    interior->Exited += Delegate<>::FromFunction([this] { ++exited; });
    t.Stand(1);

    // The player stands a little before the door and off to one side, looking past it.
    t.Handler().SetSpawnPosition({18.2f, 0.0f, 30.6f},
                                 Quaternion::Euler(0.0f, 70.0f, 0.0f) * Vector3::forward());
    t.Stand(100);
  }

  bool DoorSoundPlaying() const {
    return sounds->SourceList[static_cast<size_t>(SoundManager::SoundList::CloseDoor)]->Source().IsPlaying();
  }
  Vector3 DoorSoundAt() const {
    return sounds->SourceList[static_cast<size_t>(SoundManager::SoundList::CloseDoor)]
        ->GetTransform()
        .Position();
  }
};

TEST_F(InteriorTest, AnInteriorIsAwayUntilEntered) {
  EXPECT_FALSE(interior->GetGameObject().ActiveSelf());
  EXPECT_FALSE(t.Handler().interior);
}

TEST_F(InteriorTest, ThePlayerStepsInFifteenFramesLaterWhereTheyStoodByTheDoor) {
  const RelativePose byTheDoor = Seen(*door, t.Eyes());
  interior->EnterInterior(t.Handler(), *door);
  EXPECT_TRUE(interior->GetGameObject().ActiveSelf());
  EXPECT_EQ(entering, 1);  // the tool is put away now
  for (int frame = 1; frame < InteriorController::EnterDelayFrames; ++frame) {
    t.Stand(1);
    ASSERT_FALSE(t.Handler().interior) << "moved in after " << frame << " frames";
  }
  EXPECT_FALSE(DoorSoundPlaying());
  t.Stand(1);
  ASSERT_EQ(t.Handler().interior.Get(), interior);
  ExpectSame(Seen(*interior->entranceTrigger, t.Eyes()), byTheDoor);
  EXPECT_EQ(t.Eyes().Parent(), nullptr);
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(DoorSoundPlaying());
  EXPECT_LT(Vector3::Distance(DoorSoundAt(), t.Handler().GetCameraPosition()), 1e-4f);

  // Inside, the floor holds the player up as the street did.
  t.Stand(50);
  EXPECT_NEAR(t.Eyes().Position().y, -60.0f + PlayerHandler::EyeHeight, 1e-3f);
}

TEST_F(InteriorTest, LeavingPutsThePlayerBackByTheStreetDoorAtOnce) {
  interior->EnterInterior(t.Handler(), *door);
  t.Stand(InteriorController::EnterDelayFrames);
  ASSERT_TRUE(t.Handler().interior);
  t.Walk(20, 0.4f, 0.2f);  // a few steps inside
  const RelativePose byTheEntrance = Seen(*interior->entranceTrigger, t.Eyes());
  sounds->StopSound(SoundManager::SoundList::CloseDoor);

  interior->ExitInterior(t.Handler());
  ExpectSame(Seen(*door, t.Eyes()), byTheEntrance);
  EXPECT_FALSE(interior->GetGameObject().ActiveSelf());
  EXPECT_FALSE(interior->originTrigger);
  EXPECT_FALSE(t.Handler().interior);
  EXPECT_EQ(exited, 1);
  EXPECT_TRUE(DoorSoundPlaying());
  t.Stand(100);
  EXPECT_NEAR(t.Eyes().Position().y, PlayerHandler::EyeHeight, 1e-3f);
}

TEST_F(InteriorTest, LeavingDuringTheWaitCallsTheEntryOff) {
  const Vector3 before = t.Eyes().Position();
  interior->EnterInterior(t.Handler(), *door);
  t.Stand(5);
  interior->ExitInterior(t.Handler());
  t.Stand(InteriorController::EnterDelayFrames);
  EXPECT_LT(Across(t.Eyes().Position(), before), 1e-4f);
  EXPECT_FALSE(t.Handler().interior);
  EXPECT_FALSE(interior->GetGameObject().ActiveSelf());
  EXPECT_EQ(entered, 0);
  EXPECT_EQ(exited, 0);
  EXPECT_FALSE(DoorSoundPlaying());
  interior->ExitInterior(t.Handler());  // nobody inside: nothing happens
  EXPECT_EQ(exited, 0);
}

// A shop on the street: its building, a door 0.8 m out from its face looking onto the street, and under
// the town a 10 m room whose door wall is at +z of its own frame, the entrance 2.5 m in from that wall,
// each with its walk-through doorway, as the maps lay them out.
struct Shop {
  static constexpr float RoomDepth = 10.0f;
  InteriorController* interior = nullptr;
  Transform* streetDoor = nullptr;
  Transform* entrance = nullptr;

  explicit Shop(OnFootScene& t) {
    t.Box("Shop", "Buildings", {0.0f, 5.0f, 20.0f}, {16.0f, 10.0f, 10.0f});  // its face at z = 15
    GameObject* door = t.scene.CreateGameObject("ShopDoor");
    door->GetTransform().SetPositionAndRotation({0.0f, 0.0f, 14.2f}, Quaternion::Euler(0.0f, 180.0f, 0.0f));
    GameObject* room = t.scene.CreateGameObject("ShopInterior");
    room->GetTransform().SetPositionAndRotation({0.0f, -60.0f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    const float half = RoomDepth * 0.5f;
    auto part = [&](const char* name, const char* layer, Vector3 centre, Vector3 size) {
      t.Box(name, layer, room->GetTransform().TransformPoint(centre), size, {0.0f, 90.0f, 0.0f})
          ->GetTransform()
          .SetParent(&room->GetTransform());
    };
    part("Floor", "Road", {0.0f, -0.5f, 0.0f}, {RoomDepth + 2.0f, 1.0f, RoomDepth + 2.0f});
    for (float side : {-1.0f, 1.0f}) {
      part("Wall", "Buildings", {side * (half + 0.5f), 1.5f, 0.0f}, {1.0f, 3.0f, RoomDepth});
      part("Wall", "Buildings", {0.0f, 1.5f, side * (half + 0.5f)}, {RoomDepth, 3.0f, 1.0f});
    }
    GameObject* inside = t.scene.CreateGameObject("Entrance", &room->GetTransform());
    inside->GetTransform().SetLocalPosition({0.0f, 0.0f, half - 2.5f});
    interior = room->AddComponent<InteriorController>();
    interior->entranceTrigger = &inside->GetTransform();
    InteriorDoor::Fit(*door, *interior, false, -0.8f);
    InteriorDoor::Fit(*inside, *interior, true, 2.5f);
    streetDoor = &door->GetTransform();
    entrance = &inside->GetTransform();
  }
};

TEST(InteriorWalk, WalkingIntoAShopDoorwayGoesInAndWalkingBackToTheDoorComesOut) {
  OnFootScene t;
  const Shop shop(t);
  t.Stand(1);
  ASSERT_FALSE(shop.interior->GetGameObject().ActiveSelf());

  t.Handler().SetSpawnPosition({0.5f, PlayerHandler::EyeHeight, 5.0f}, Vector3::forward());
  int steps = 0;
  while (!t.Handler().interior && steps < 200) {
    t.Walk(1, 1.0f);
    ++steps;
  }
  ASSERT_EQ(t.Handler().interior.Get(), shop.interior);
  t.Walk(50, 0.6f);  // on into the shop, and it keeps the player
  EXPECT_EQ(t.Handler().interior.Get(), shop.interior);
  EXPECT_NEAR(t.Eyes().Position().y, -60.0f + PlayerHandler::EyeHeight, 0.1f);
  const Vector3 inRoom = shop.interior->GetTransform().InverseTransformPoint(t.Eyes().Position());
  EXPECT_LT(inRoom.z, Shop::RoomDepth * 0.5f - 3.0f);  // well in from the door
  EXPECT_LT(std::fabs(inRoom.x), Shop::RoomDepth * 0.5f);

  // Turn round and walk back to the door.
  t.Handler().SetSpawnPosition(t.Eyes().Position(), shop.entrance->Forward());
  steps = 0;
  while (t.Handler().interior && steps < 300) {
    t.Walk(1, 1.0f);
    ++steps;
  }
  ASSERT_FALSE(t.Handler().interior);
  EXPECT_LT(Across(t.Eyes().Position(), shop.streetDoor->Position()), 3.0f);
  t.Walk(100, 1.0f);  // out into the street, not back in
  EXPECT_FALSE(t.Handler().interior);
  EXPECT_FALSE(shop.interior->GetGameObject().ActiveSelf());
  EXPECT_LT(t.Eyes().Position().z, 5.0f);
}

}  // namespace
}  // namespace sv::test
