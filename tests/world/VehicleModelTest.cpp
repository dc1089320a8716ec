/*
 * Builds vehicles and a trailer in a bare scene, without the game around them, and checks that the
 * visible parts agree with the controllers that move them. The driving tests share a fixture that
 * builds the vehicle, attaches its model and only then activates it on a flat road. They step the
 * scene in frames of 0.02 s, then compare wheel transforms and lamp states with what the
 * controller or siren should produce. The look table and the trailer test set up scenes of their
 * own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/PlayerVehicleBuilder.h"
#include "vehicles/SirenHandler.h"
#include "vehicles/TrailerController.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleRoster.h"
#include "world/VehicleModel.h"

namespace sv {
namespace {

// The name is what leads to the ambulance look in the fixture; fields not set here keep their
// defaults.
VehicleRosterEntry Ambulance() {
  VehicleRosterEntry e;
  e.Name = "City Ambulance";
  e.Tuning.Mass = 2500.0f;
  e.Tuning.MaxDriveForce = 12000.0f;
  e.Tuning.ForwardSpeedLimit = 30.0f;
  return e;
}

/// A roster ambulance built the way the game builds it, with its look, on a flat road.
class VehicleModelTest : public ::testing::Test {
 protected:
  Scene scene;
  // A reference to a system added to the scene, so scene must stay declared above it: members are
  // initialised in declaration order.
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  VehicleData data;
  VehicleModel model;
  VehicleController* controller = nullptr;

  void SetUp() override {
    GameObject* ground = scene.CreateGameObject("Road");
    // The box is 1 thick and centred at -0.5, which puts the road surface at y = 0. Wheel heights
    // can then be compared directly with the radius.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
    const VehicleRosterEntry entry = Ambulance();
    data = BuildPlayerVehicle(scene, entry);
    model = BuildVehicleModel(*data.Container, VehicleLookFor(entry));
    controller = data.Container->GetComponent<VehicleController>();
    // The test drives the controller itself; the game's driving input would hold the brakes here.
    data.CarScript->SetEnabled(false);
    data.Container->GetTransform().SetPosition({0, 0.2f, 0});
    // Activation comes last, so the first active frame already has the model attached, the driving
    // script disabled and the start position set. The vehicle starts slightly raised, and the
    // tests run some frames to let it settle.
    data.Container->SetActive(true);
  }
  void Run(float seconds) {
    // Rounding matters because a float quotient such as 0.2 / 0.02 may fall just under 10, and a
    // plain cast would then drop a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) scene.Frame(0.02f);
  }
  /// The wheel's spin about its axle, degrees, from its forward direction seen in the vehicle's frame.
  Vector3 WheelForward(int i) const {
    // Working in the vehicle's frame removes the body's own heading and tilt. What is left is
    // steering, seen in x and z, and rolling, seen in y and z.
    return data.Container->GetTransform().InverseTransformDirection(
        model.Wheels[static_cast<size_t>(i)]->Forward());
  }
};

TEST_F(VehicleModelTest, WheelsSitAtTheControllersWheelsAndRollWhenDriving) {
  ASSERT_EQ(model.Wheels.size(), 4u);
  ASSERT_EQ(controller->WheelCount(), 4);
  Run(1.0f);
  for (int i = 0; i < 4; ++i) {
    const Vector3 local = data.Container->GetTransform().InverseTransformPoint(
        model.Wheels[static_cast<size_t>(i)]->Position());
    // Only x and z are compared with the mount, because the wheel's height depends on where it
    // meets the road; that is checked on its own below.
    const Vector3 mount = controller->Settings().Wheels[static_cast<size_t>(i)].Position;
    EXPECT_NEAR(local.x, mount.x, 1e-3f) << "wheel " << i;
    EXPECT_NEAR(local.z, mount.z, 1e-3f) << "wheel " << i;
    // Resting on the road: the centre one radius above it.
    EXPECT_NEAR(model.Wheels[static_cast<size_t>(i)]->Position().y, controller->Settings().Wheels[0].Radius,
                0.05f);
    EXPECT_NEAR(WheelForward(i).z, 1.0f, 1e-3f) << "standing still, upright";
  }
  controller->SetThrottle(1.0f);
  // Wheel 2 is a rear wheel and does not steer, so its forward direction turns only in the y-z
  // plane and the pitch can be read from those two values.
  float previous = controller->Wheel(2).Rotation;
  float rolled = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    scene.Frame(0.02f);
    const Vector3 f = WheelForward(2);
    // The visual's pitch matches the rolled angle the controller reports.
    const float pitch = std::atan2(-f.y, f.z) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180 while the reported angle may lie outside that range. A wheel at 270
    // reads as a pitch of -90, and DeltaAngle makes the difference 0.
    EXPECT_NEAR(Mathf::DeltaAngle(pitch, controller->Wheel(2).Rotation), 0.0f, 0.5f) << "frame " << frame;
    // DeltaAngle takes the shorter way round, so this sum is right only while the wheel turns less
    // than 180 degrees per frame.
    rolled += std::abs(Mathf::DeltaAngle(previous, controller->Wheel(2).Rotation));
    previous = controller->Wheel(2).Rotation;
  }
  // Over half a second of full throttle the wheel rolls well over a quarter turn.
  EXPECT_GT(rolled, 90.0f);
  EXPECT_GT(controller->ForwardSpeed(), 1.0f);
}

TEST_F(VehicleModelTest, FrontWheelsSteerAndRearWheelsStayStraight) {
  Run(0.5f);
  controller->SetSteering(1.0f);
  Run(1.0f);
  for (int i = 0; i < 2; ++i) {
    const Vector3 f = WheelForward(i);
    // An x of 0.2 is a turn of about 11.5 degrees. No throttle is applied, so rolling does not
    // disturb the angle read from x and z.
    EXPECT_GT(f.x, 0.2f) << "front wheel " << i << " turned right";
    EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, controller->Wheel(i).SteerAngle, 0.5f);
  }
  for (int i = 2; i < 4; ++i) EXPECT_NEAR(WheelForward(i).x, 0.0f, 1e-3f) << "rear wheel " << i;
}

TEST_F(VehicleModelTest, SirenFlashesTheLightBarInTurns) {
  auto* siren = data.Container->GetComponent<SirenHandler>();
  ASSERT_EQ(siren->SirenLights.size(), model.SirenLights.size());
  ASSERT_EQ(model.SirenLights.size(), 4u);
  Run(0.2f);
  for (LensFlare* light : model.SirenLights) EXPECT_FALSE(light->Enabled()) << "dark until the siren runs";

  siren->SetSirenState(true);
  int leftOn = 0, rightOn = 0, together = 0;
  // The 100 frames cover 2 s. Each bool adds 1 when its lamp is lit, so the counts are numbers of
  // lit frames.
  for (int frame = 0; frame < 100; ++frame) {
    scene.Frame(0.02f);
    const bool left = model.SirenLights[0]->Enabled(), right = model.SirenLights[1]->Enabled();
    leftOn += left, rightOn += right;
    together += left && right;
  }
  // Each lamp lit about half the time, the pair alternating (a shared frame at the hand-over at most).
  EXPECT_NEAR(leftOn, 50, 8);
  EXPECT_NEAR(rightOn, 50, 8);
  EXPECT_LE(together, 10);
  siren->SetSirenState(false);
  // The lamps get one frame to go dark, whichever of them was lit when the siren stopped.
  scene.Frame(0.02f);
  for (LensFlare* light : model.SirenLights) EXPECT_FALSE(light->Enabled());
}

TEST(VehicleLook, RosterKindsGetTheirOwnLooks) {
  struct Case {
    const char* name;
    bool fire;
    VehicleLook::Style style;
    bool ladder;
  };
  const Case cases[] = {
      {"City Ambulance", false, VehicleLook::Style::Ambulance, false},
      {"Fire Engine", true, VehicleLook::Style::FireEngine, true},
      {"Airport Fire Tender", true, VehicleLook::Style::FireEngine, true},
      {"Rescue Pickup", false, VehicleLook::Style::Pickup, false},
      {"Heavy Recovery Truck", false, VehicleLook::Style::RecoveryTruck, false},
      {"Rapid Response Car", false, VehicleLook::Style::ResponseCar, false},
  };
  for (const Case& c : cases) {
    VehicleRosterEntry e;
    e.Name = c.name;
    e.IsFireEngine = c.fire;
    e.BodySize = {2.3f, 2.4f, 6.4f};
    const VehicleLook look = VehicleLookFor(e);
    EXPECT_EQ(look.LookStyle, c.style) << c.name;
    EXPECT_EQ(look.HasLadder, c.ladder) << c.name;
    EXPECT_EQ(look.BodySize, e.BodySize) << c.name;

    // Every look builds the same set of parts, parented under the container's model.
    Scene scene;
    GameObject* container = scene.CreateGameObject(c.name);
    // Set before the build, because the model's renderers are expected to end up on the
    // container's layer.
    container->SetLayer(6);
    const VehicleModel model = BuildVehicleModel(*container, look);
    ASSERT_NE(model.Body, nullptr) << c.name;
    EXPECT_NE(model.Cab, nullptr) << c.name;
    EXPECT_EQ(model.Wheels.size(), 4u) << c.name;
    EXPECT_GE(model.SirenLights.size(), 2u) << c.name;
    ASSERT_NE(model.RearDoorLeft, nullptr) << c.name;
    // With a body 6.4 long the door must lie beyond z = -3.2. The container is never moved from
    // the origin, so world z serves as local z.
    EXPECT_LT(model.RearDoorLeft->Position().z, -e.BodySize.z * 0.5f) << c.name << ": doors at the back";
    EXPECT_EQ(model.Root->GetTransform().Parent(), &container->GetTransform());
    for (MeshRenderer* r : model.Root->GetComponentsInChildren<MeshRenderer>())
      EXPECT_EQ(r->GetGameObject().Layer(), 6) << c.name << ": " << r->GetGameObject().Name();
  }
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(TrailerModel, TyresSitOnTheTrailersWheelsAndFollowItsController) {
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  GameObject* ground = scene.CreateGameObject("Road");
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  VehicleRosterEntry entry;
  entry.Name = "Rescue Pickup";
  // Even a default spec makes the optional non-empty, which is what asks for a trailer; the test
  // later reads its size.
  entry.Trailer = TrailerSpec{};
  const VehicleData v = BuildPlayerVehicle(scene, entry);
  ASSERT_NE(v.TrailerContainer, nullptr);
  GameObject* model = BuildTrailerModel(*v.TrailerContainer, *entry.Trailer, entry.WheelRadius, Color::red());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetTransform().Parent(), &v.TrailerContainer->GetTransform());
  v.TrailerContainer->SetActive(true);
  // One second of frames lets the trailer's controller place the wheels before they are measured.
  for (int i = 0; i < 50; ++i) scene.Frame(0.02f);

  const auto& wheels = v.TrailerControl->wheels;
  ASSERT_EQ(wheels.size(), 2u);
  for (const TrailerWheel& w : wheels) {
    Transform* wheel = w.Wheel.Get();
    ASSERT_NE(wheel, nullptr);
    GameObject& go = wheel->GetGameObject();
    ASSERT_NE(go.GetTransform().Find("Tyre"), nullptr);
    // Placed by the trailer's controller on the road, not left at its mount above it.
    EXPECT_NEAR(wheel->Position().y, entry.WheelRadius, 0.05f);
    // The tyre stands outside the bed, on the wheel's side.
    const Vector3 tyre =
        v.TrailerContainer->GetTransform().InverseTransformPoint(go.GetTransform().Find("Tyre")->Position());
    // Measured from the trailer's centre line with 0.05 of slack: for a bed 2.0 wide, the tyre's
    // centre must be more than 0.95 out.
    EXPECT_GT(std::abs(tyre.x), entry.Trailer->Size.x * 0.5f - 0.05f);
    // Distance alone would accept a tyre on the wrong side, so the signs of the two x values must
    // match as well.
    EXPECT_EQ(tyre.x < 0.0f, wheel->LocalPosition().x < 0.0f);
  }
}

}  // namespace
}  // namespace sv
