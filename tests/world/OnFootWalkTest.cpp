// On foot in the assembled game: getting out of the ambulance, walking and looking round, a shop's
// interior and back, getting back in, and the driver's hands on the wheel meanwhile.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "people/HumanBones.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"
#include "player/CameraManager.h"
#include "player/DriveyTootToot.h"
#include "player/InteriorController.h"
#include "player/InteriorDoor.h"
#include "player/PlayerHandler.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {
namespace {

using ScreenType = ScreenManager::ScreenType;
// Fifty frames make a second, so the frame counts below read as time: 25 frames are half a second.
constexpr float Dt = 0.02f;

// Starts a new input frame on the current device at each poll of the scene. It passes unscaled
// time, which goes on running when the game's time scale is zero.
class InputPoll : public SceneSystem {
 public:
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
};

// Compass heading in degrees: 0 along +z and 90 along +x, since atan2(1, 0) is a quarter turn. It
// runs from -180 to 180, so two headings either side of that seam need DeltaAngle to compare.
float Heading(Vector3 forward) { return std::atan2(forward.x, forward.z) * 57.29578f; }
// Distance over the ground, with height left out: from (0, 0, 0) to (3, 9, 4) it is 5.
float Across(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The shipped game in the first map at the wheel of the ambulance, played through the scripted device.
class OnFootWalkTest : public ::testing::Test {
 protected:
  // The device is made current and the poll system added before the game is built. The in-memory
  // preferences are in force by then too, as members are constructed before this body runs. A
  // constructor cannot use ASSERT, so a failed build is recorded with EXPECT and the empty result
  // is not dereferenced.
  OnFootWalkTest() {
    Input::SetCurrent(&device);
    scene.AddSystem<InputPoll>();
    auto built = BuildGame(scene, DefaultContentDirectory());
    EXPECT_TRUE(built.has_value());
    if (built) world = *built;
  }
  // Runs before the members are destroyed, so the global input pointer is cleared while the device
  // it points to still exists.
  ~OnFootWalkTest() override {
    Input::SetCurrent(nullptr);
    SystemToast::SetPresenter(nullptr);
  }
  // Goes through the menu as a player would, giving the game up to 200 frames, four seconds, to
  // reach the driving screen. Every test therefore starts at the wheel.
  void SetUp() override {
    Frames(2);
    Click("Menu/PlayButton");
    for (int i = 0; i < 200 && !ScreenManager::Instance->IsScreenTopmost(ScreenType::Ingame); ++i) Frames(1);
    ASSERT_TRUE(ScreenManager::Instance->IsScreenTopmost(ScreenType::Ingame));
    Frames(25);  // settled on its wheels
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Frame(Dt);
  }
  // Gives null for a path that does not exist. Tests that dereference the result directly rely on
  // the path being there.
  GameObject* Find(const std::string& path) const {
    Transform* t = world.Root->GetGameObject().GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  // Presses the middle of a widget for one frame, then runs two more for the release to take
  // effect. Finger 7 keeps these presses apart from Drag, which uses finger 0. The object must be
  // active and carry a UIWidget.
  void Click(const std::string& path) {
    GameObject* target = Find(path);
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(target->ActiveInHierarchy()) << path;
    const Vector2 at = target->GetComponent<UIWidget>()->ScreenRect().Center();
    device.TouchDown(7, at);
    Frames(1);
    device.TouchUp(7, at);
    Frames(2);
  }
  /// A drag across the view with the mouse (the first finger), in pixels.
  void Drag(Vector2 by, int frames = 10) {
    // The finger moves in equal steps: 300 pixels over 10 frames is 30 a frame. The last step
    // lands exactly on the end point, so lifting the finger there adds no jump.
    const Vector2 from = world.Root->RootToScreen({0.0f, 60.0f});
    device.TouchDown(0, from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      device.TouchMove(0, from + by * (static_cast<float>(i) / static_cast<float>(frames)));
      Frames(1);
    }
    device.TouchUp(0, from + by);
    Frames(2);
  }
  // The key is down for the given number of frames, so 50 hold it for a second. The extra frame
  // lets the game see the release before the test measures anything.
  void HoldKey(KeyCode key, int frames) {
    device.PressKey(key);
    Frames(frames);
    device.ReleaseKey(key);
    Frames(1);
  }
  // Both go through the buttons on screen, and Click requires the button to be active. GetOut thus
  // works only while driving and GetIn only on foot.
  void GetOut() { Click("Ingame/SafeArea/DrivingControls/TouchActions/ActionsRight/ExitVehicleButton"); }
  void GetIn() { Click("Ingame/SafeArea/WalkingControls/EnterVehicleButton"); }

  /// A wall just beside the driver's door, where the player would stand.
  GameObject* WallBesideTheDoor() {
    // The box is 4 high and centred 2 above the exit point, so it reaches from the height of that
    // point to 4 above it. The scene owns the wall; a test that wants the way clear again destroys
    // it through the scene.
    const Transform& exit = *Ambulance().ExitTransform;
    GameObject* wall = scene.CreateGameObject("Wall");
    wall->SetLayer(Layers::NameToLayer("Buildings"));
    wall->GetTransform().SetPosition(exit.Position() - exit.Right() * 0.5f + Vector3::up() * 2.0f);
    wall->AddComponent<BoxCollider>()->SetSize({0.4f, 4.0f, 6.0f});
    Frames(1);
    return wall;
  }

  GameManager& Game() const { return *GameManager::Instance; }
  PlayerHandler& Walker() const { return *Game().Player; }
  // Returns whichever vehicle is active, which in these tests is the ambulance the game starts
  // with.
  const VehicleData& Ambulance() const { return VehicleManager::Instance->GetActiveVehicle(); }
  Transform& CameraTransform() const { return world.MainCamera->GetTransform(); }

  // Declaration order matters here: members are destroyed in reverse, so the world and the scene
  // go first, while the preferences and the input device they may use are still alive.
  ScriptedInput device;
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  Scene scene;
  GameWorld world;
};

TEST_F(OnFootWalkTest, GettingOutStandsThePlayerAtTheDoorFacingAlongTheAmbulance) {
  ASSERT_TRUE(Game().IsInVehicleMode());
  ASSERT_NE(Game().Player.Get(), nullptr);
  // The walking player exists from the start but stays inactive while driving.
  EXPECT_FALSE(Walker().GetGameObject().ActiveSelf());
  GetOut();
  ASSERT_FALSE(Game().IsInVehicleMode());
  EXPECT_TRUE(Walker().GetGameObject().ActiveInHierarchy());
  const Transform& exit = *Ambulance().ExitTransform;
  // Measured right after the click, before any walking key, so the player must have been placed at
  // the exit point itself.
  EXPECT_LT(Across(Walker().GetPosition(), exit.Position()), 0.05f);
  EXPECT_NEAR(Heading(Walker().GetRotation() * Vector3::forward()), Heading(exit.Forward()), 0.5f);
  // A second for the player to come to rest before the height is measured. The player's position
  // is at eye level, so it should be about EyeHeight above the exit point.
  Frames(50);
  // Standing on the road, the walking camera at the eyes.
  EXPECT_NEAR(Walker().GetPosition().y - exit.Position().y, PlayerHandler::EyeHeight, 0.2f);
  EXPECT_EQ(CameraManager::Instance->CurrentCameraMode, CameraManager::CameraMode::IngameWalking);
  EXPECT_LT(Vector3::Distance(CameraTransform().Position(), Walker().GetCameraPosition()), 1e-4f);
  // The driver is out of the cab.
  const VehicleHandler* handler = Ambulance().CarScript.Get();
  ASSERT_NE(handler, nullptr);
  EXPECT_FALSE(handler->ambulanceDriver->ActiveSelf());
}

// The refusal must leave the player driving, with the driving controls still up and the reason on
// screen. Removing the wall and pressing the same button again shows that the refusal does not
// stick.
TEST_F(OnFootWalkTest, ABlockedDoorKeepsThePlayerInTheVehicleWithAToast) {
  GameObject* wall = WallBesideTheDoor();
  GetOut();
  EXPECT_TRUE(Game().IsInVehicleMode());
  EXPECT_FALSE(Walker().GetGameObject().ActiveSelf());
  EXPECT_TRUE(Find("Ingame/SafeArea/DrivingControls")->ActiveSelf());
  EXPECT_FALSE(Find("Ingame/SafeArea/WalkingControls")->ActiveSelf());
  EXPECT_TRUE(IngameMessageManager::Instance->IsShowingMessage());
  EXPECT_EQ(IngameMessageManager::Instance->MessageLabel->Text(),
            "Driver door blocked! Cannot get out of vehicle here.");

  // Once the way is clear the same button lets the player out.
  scene.Destroy(wall);
  Frames(2);
  GetOut();
  EXPECT_FALSE(Game().IsInVehicleMode());
  EXPECT_TRUE(Walker().GetGameObject().ActiveInHierarchy());
}

// A refused exit must leave no half-made change behind: the camera mode, the visible driver, the
// rigidbody's constraints and the ability to drive off are each checked.
TEST_F(OnFootWalkTest, ABlockedDoorTouchesNeitherTheVehicleNorTheCamera) {
  WallBesideTheDoor();
  GetOut();
  ASSERT_TRUE(Game().IsInVehicleMode());
  EXPECT_EQ(CameraManager::Instance->CurrentCameraMode, CameraManager::CameraMode::IngameDriving);
  EXPECT_TRUE(Ambulance().CarScript->ambulanceDriver->ActiveSelf());
  EXPECT_EQ(Ambulance().SelfRigidbody->Constraints(), RigidbodyConstraints::None);
  // Neither parked nor braked: it drives off at once.
  const Vector3 before = Ambulance().Container->GetTransform().Position();
  // A second on the accelerator must move the vehicle more than one unit, which a brake left on
  // would prevent.
  HoldKey(KeyCode::W, 50);
  EXPECT_GT(Across(Ambulance().Container->GetTransform().Position(), before), 1.0f);
}

TEST_F(OnFootWalkTest, TheKeysWalkAndTheMouseLooksRoundUpAndDown) {
  GetOut();
  Frames(30);
  const Vector3 start = Walker().GetPosition();
  const float heading = Heading(Walker().GetRotation() * Vector3::forward());
  HoldKey(KeyCode::W, 50);  // a second ahead
  // The displacement is kept as a vector: its heading shows that W walks the way the player faces,
  // and it is subtracted below so that the side-step is measured alone.
  const Vector3 walked = Walker().GetPosition() - start;
  EXPECT_GT(Across(walked, Vector3::zero()), 5.0f);
  EXPECT_NEAR(Heading(walked), heading, 5.0f);
  HoldKey(KeyCode::D, 25);  // a side-step to the right
  // The dot product with the player's right keeps only the sideways part of the movement and its
  // sign, so a step to the left would fail.
  EXPECT_GT(Vector3::Dot(Walker().GetPosition() - start - walked, Walker().GetTransform().Right()), 1.5f);

  Drag({300.0f, 0.0f});
  const float turned = Heading(Walker().GetRotation() * Vector3::forward());
  // DeltaAngle takes the short way round: from 170 to -170 is 20 degrees, not 340.
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(heading, turned)), 10.0f);
  Drag({0.0f, 2000.0f}, 40);  // up the screen, as far as it goes
  // The y of a unit forward vector is the sine of the pitch, so 0.95 means looking up by about 72
  // degrees.
  EXPECT_GT(CameraTransform().Forward().y, 0.95f);
  // Twice the length of the drag up, since the view has to cross from one limit to the other.
  Drag({0.0f, -4000.0f}, 80);  // and all the way down
  EXPECT_LT(CameraTransform().Forward().y, -0.95f);
}

TEST_F(OnFootWalkTest, OnFootTheArrowKeysLookRoundWithoutWalking) {
  GetOut();
  Frames(30);
  const Vector3 start = Walker().GetPosition();
  const float heading = Heading(Walker().GetRotation() * Vector3::forward());
  HoldKey(KeyCode::RightArrow, 25);
  const float turned = Mathf::DeltaAngle(heading, Heading(Walker().GetRotation() * Vector3::forward()));
  // The difference is signed and headings grow to the right, so this checks the direction of the
  // turn as well as its size.
  EXPECT_GT(turned, 20.0f);
  HoldKey(KeyCode::UpArrow, 25);
  EXPECT_GT(CameraTransform().Forward().y, 0.3f);
  // Checked after both arrows have been held, so neither the turn nor the look up may have moved
  // the player.
  EXPECT_LT(Across(Walker().GetPosition(), start), 0.1f);
  // W still walks with an arrow held.
  device.PressKey(KeyCode::LeftArrow);
  HoldKey(KeyCode::W, 25);
  device.ReleaseKey(KeyCode::LeftArrow);
  EXPECT_GT(Across(Walker().GetPosition(), start), 2.0f);
}

TEST_F(OnFootWalkTest, QuickKeyTapsBetweenTwoFramesStillCount) {
  // Down and up before the next frame, as a quick finger or a desktop automation tool gives them.
  const auto tap = [&](KeyCode key) {
    // No frame runs between press and release, so the press counts only if the device keeps it
    // until its next input frame.
    device.PressKey(key);
    device.ReleaseKey(key);
    Frames(3);
  };
  // The one test here that gives the device a name, and the one that expects the keyboard's help
  // to open on the first key.
  device.SetJoystickNames({"Keyboard"});
  tap(KeyCode::DownArrow);
  ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());  // the keyboard's help
  // The help has to close first, so that the taps after it reach the game and not the dialog.
  tap(KeyCode::Return);
  EXPECT_FALSE(MessagePopupManager::Instance->IsOpen());
  tap(KeyCode::C);
  EXPECT_FALSE(Game().IsInVehicleMode());
  tap(KeyCode::Tab);
  EXPECT_TRUE(Game().Hands.ToolsPanel->ActiveInHierarchy());
  tap(KeyCode::Alpha2);
  EXPECT_EQ(Game().SelectedTool(), FPSToolType::MED_KIT);
  // The key that got the player out now gets the player back in.
  tap(KeyCode::C);
  EXPECT_TRUE(Game().IsInVehicleMode());
}

TEST_F(OnFootWalkTest, WalkingIntoAShopAndOutAgain) {
  const std::vector<InteriorDoor*> doors = scene.FindObjectsOfType<InteriorDoor>();
  const InteriorDoor* street = nullptr;
  // Doors that lead out of a room are passed over. If several lead in, the last one found is used.
  for (const InteriorDoor* door : doors)
    if (!door->LeadsOut) street = door;
  ASSERT_NE(street, nullptr) << "the first map has rooms to walk into";
  InteriorController* shop = street->Interior.Get();
  GetOut();
  Frames(10);
  // Stand on the pavement a few metres out from the shop's door, facing it.
  const Transform& door = street->GetTransform();
  // The position given is that of the eyes, hence EyeHeight above the door's own height. The
  // player faces against the door's forward direction, so holding W walks straight at it.
  Walker().SetSpawnPosition(
      door.Position() + door.Forward() * 5.0f + Vector3::up() * PlayerHandler::EyeHeight, -door.Forward());
  device.PressKey(KeyCode::W);
  // Walks for at most 150 frames, three seconds, and stops as soon as an interior is set, so the
  // player does not go on across the room.
  for (int i = 0; i < 150 && !Walker().interior; ++i) Frames(1);
  device.ReleaseKey(KeyCode::W);
  ASSERT_EQ(Walker().interior.Get(), shop);
  Frames(30);
  // The rooms lie far below the streets, so height alone tells whether the player was really moved
  // inside.
  EXPECT_LT(Walker().GetPosition().y, -20.0f);  // in the room under the town
  EXPECT_LT(Vector3::Distance(CameraTransform().Position(), Walker().GetCameraPosition()), 1e-4f);

  // Turn round and walk back out through the door.
  Walker().SetSpawnPosition(Walker().GetPosition(), shop->entranceTrigger->Forward());
  device.PressKey(KeyCode::W);
  for (int i = 0; i < 200 && Walker().interior; ++i) Frames(1);
  device.ReleaseKey(KeyCode::W);
  EXPECT_FALSE(Walker().interior);
  Frames(30);
  // Back near the same door and, by the height checked next, up at street level again.
  EXPECT_LT(Across(Walker().GetPosition(), door.Position()), 6.0f);
  EXPECT_GT(Walker().GetPosition().y, 0.5f);
}

TEST_F(OnFootWalkTest, GettingBackInFromBesideTheDoorPutsTheDriverBackAtTheWheel) {
  GetOut();
  // Ten frames are a fifth of a second, enough to leave the exact spot where the player was set
  // down, so getting in is tried from beside it.
  HoldKey(KeyCode::S, 10);  // a step back from the door
  GetIn();
  EXPECT_TRUE(Game().IsInVehicleMode());
  EXPECT_FALSE(Walker().GetGameObject().ActiveSelf());
  EXPECT_EQ(CameraManager::Instance->CurrentCameraMode, CameraManager::CameraMode::IngameDriving);
  const VehicleHandler* handler = Ambulance().CarScript.Get();
  EXPECT_TRUE(handler->ambulanceDriver->ActiveSelf());
}

TEST_F(OnFootWalkTest, AtTheWheelADragAcrossTheViewSwingsTheChaseCameraRound) {
  Drag({300.0f, 0.0f});
  // Only that the drag turned the camera by hand is checked, not which way or how far.
  EXPECT_NE(CameraManager::Instance->ManualAngleChange, 0.0f);
}

TEST_F(OnFootWalkTest, TheDriversHandsHoldTheRimWhileTheWheelTurns) {
  GameObject* driver = Ambulance().CarScript->ambulanceDriver.Get();
  ASSERT_NE(driver, nullptr);
  auto* arms = driver->GetComponentInChildren<DriveyTootToot>();
  ASSERT_NE(arms, nullptr);
  // The arms must be set up before their targets and grips are read.
  ASSERT_TRUE(arms->hasInit);
  const Transform* wheel = arms->bodyParts[0].followTarget.Get();
  ASSERT_NE(wheel, nullptr);
  // Taken before any steering, as the reference for how far the wheel has turned.
  const Quaternion straight = wheel->LocalRotation();
  device.PressKey(KeyCode::D);  // steer right, hard
  // Forty frames are 0.8 s, in which the wheel must turn by more than 60 degrees. With less turn,
  // hands that stayed still could pass for hands that follow.
  Frames(40);
  EXPECT_GT(Quaternion::Angle(straight, wheel->LocalRotation()), 60.0f);
  for (const DriveyBodyPart& arm : arms->bodyParts)
    EXPECT_LT(Vector3::Distance(arm.hand->Position(), arm.grip->Position()), 0.02f) << arm.name;
  device.ReleaseKey(KeyCode::D);
  // The driver's-eye camera sees the wheel ahead and a little below.
  const Transform& eyes = *Ambulance().Camera1stPersonTransform;
  // The wheel's position as seen from the eyes: positive z is ahead of them and negative y is
  // below.
  const Vector3 seen = eyes.InverseTransformPoint(wheel->Position());
  EXPECT_GT(seen.z, 0.2f);
  EXPECT_LT(seen.y, 0.0f);
}

}  // namespace
}  // namespace sv::test
