// What the wheels stand on, how their visuals follow them, and the controller's life in the scene.

#include <cmath>
#include <functional>

#include "VehicleFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace sv::test {
namespace {

class VehicleWheelTest : public VehicleFixture {};

TEST_F(VehicleWheelTest, WheelsStandOnSolidsButNotOnTriggersOrLayersTheVehicleIgnores) {
  struct Case {
    const char* name;
    bool trigger;
    bool ignoredLayer;
    bool standsOnSlab;
  };
  const Case cases[] = {
      {"solid slab", false, false, true},
      {"trigger volume", true, false, false},
      {"slab on an ignored layer", false, true, false},
  };
  const int vehicleLayer = 8, slabLayer = 9;
  world.IgnoreLayerCollision(vehicleLayer, slabLayer);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float x = 50.0f * n++;
    // A 0.25 m slab under the whole vehicle.
    GameObject* slab = scene.CreateGameObject("Slab");
    slab->GetTransform().SetPosition({x, 0.125f, 0});
    auto* slabBox = slab->AddComponent<BoxCollider>();
    slabBox->SetSize({6, 0.25f, 10});
    slabBox->SetIsTrigger(c.trigger);
    if (c.ignoredLayer) slab->SetLayer(slabLayer);
    VehicleController* car = MakeVehicle("Car", {x, 0.6f, 0});
    car->GetGameObject().SetLayer(vehicleLayer);
    Run(3.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
    for (int i = 0; i < car->WheelCount(); ++i) {
      ASSERT_TRUE(car->Wheel(i).IsGrounded) << "wheel " << i;
      EXPECT_EQ(car->Wheel(i).GroundCollider,
                c.standsOnSlab ? static_cast<Collider*>(slabBox) : ground->GetComponent<Collider>())
          << "wheel " << i;
      EXPECT_NEAR(car->Wheel(i).ContactPoint.y, c.standsOnSlab ? 0.25f : 0.0f, 0.01f) << "wheel " << i;
      EXPECT_NEAR(car->Wheel(i).ContactNormal.y, 1.0f, 1e-3f);
    }
  }
}

TEST_F(VehicleWheelTest, WheelVisualsSitAtTheWheelCentresSteerAndRoll) {
  VehicleController* car = MakeVehicle("Car", {0, 0.2f, 0});
  Transform* visuals[4];
  for (int i = 0; i < 4; ++i) {
    visuals[i] = &scene.CreateGameObject("Wheel", &car->GetTransform())->GetTransform();
    car->SetWheelVisual(i, visuals[i]);
  }
  Run(2.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  const WheelSettings& front = car->Settings().Wheels[0];
  for (int i = 0; i < 4; ++i) {
    const WheelState& w = car->Wheel(i);
    // The wheel centre rests one radius above the road.
    EXPECT_NEAR(visuals[i]->Position().y, front.Radius, 0.01f) << "wheel " << i;
    EXPECT_NEAR(visuals[i]->Position().y - w.ContactPoint.y, front.Radius, 0.01f) << "wheel " << i;
    EXPECT_NEAR(visuals[i]->LocalPosition().x, car->Settings().Wheels[static_cast<size_t>(i)].Position.x,
                1e-3f);
  }

  // Full lock at a standstill: the front visuals point the steered way, the rear ones straight.
  Run(1.0f, [&] { Inputs(*car, 1, 0, 1, 1); });
  EXPECT_NEAR(car->Wheel(0).SteerAngle, car->Settings().MaxSteerAngle, 0.5f);
  EXPECT_NEAR(car->Wheel(2).SteerAngle, 0.0f, 1e-4f);
  const Vector3 frontForward = visuals[0]->Forward();
  EXPECT_NEAR(std::atan2(frontForward.x, frontForward.z) * Mathf::Rad2Deg, car->Settings().MaxSteerAngle,
              0.5f);
  EXPECT_NEAR(visuals[2]->Forward().x, 0.0f, 1e-3f);

  // Rolling forward 2π·r turns a wheel once: its visual comes back to the same pose.
  Run(1.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  const float radius = front.Radius;
  const float startZ = car->GetTransform().Position().z;
  float rolled = 0.0f, last = car->Wheel(2).Rotation;
  Run(1.5f, [&] {
    Inputs(*car, 0, 0.3f, 0, 0);
    rolled += Mathf::DeltaAngle(last, car->Wheel(2).Rotation);
    last = car->Wheel(2).Rotation;
  });
  const float travelled = car->GetTransform().Position().z - startZ;
  ASSERT_GT(travelled, 1.0f);
  EXPECT_NEAR(rolled, travelled / radius * Mathf::Rad2Deg, 0.05f * travelled / radius * Mathf::Rad2Deg);
  const Quaternion spin = Quaternion::AngleAxis(car->Wheel(2).Rotation, Vector3::right());
  EXPECT_NEAR(Vector3::Dot(visuals[2]->Up(), car->GetTransform().Rotation() * (spin * Vector3::up())), 1.0f,
              1e-3f);
}

TEST_F(VehicleWheelTest, FullLockNarrowsWithSpeed) {
  VehicleSettings s = AmbulanceSettings();
  s.ForwardSpeedLimit = 40.0f;
  VehicleController* car = MakeVehicle("Car", {0, 0.2f, 0}, s);
  Rigidbody* body = car->GetGameObject().GetComponent<Rigidbody>();
  Run(1.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  Run(1.0f, [&] { Inputs(*car, 1, 0, 1, 1); });
  EXPECT_NEAR(car->Wheel(1).SteerAngle, s.MaxSteerAngle, 0.5f);
  car->SetSteering(0);
  Run(1.0f);
  body->SetVelocity({0, 0, s.HighSpeedSteerSpeed + 2.0f});
  Steps(1);
  car->SetSteering(-1);
  Steps(20);
  EXPECT_NEAR(car->Wheel(1).SteerAngle, -s.HighSpeedSteerAngle, 1.0f);
}

TEST_F(VehicleWheelTest, SurvivesBeingDisabledKinematicDestroyedAndTeleported) {
  VehicleController* car = MakeVehicle("Car", {0, 0.2f, 0});
  Rigidbody* body = car->GetGameObject().GetComponent<Rigidbody>();
  Run(1.0f, [&] { Inputs(*car, 0, 1, 0, 0); });
  const float driving = car->ForwardSpeed();
  ASSERT_GT(driving, 2.0f);

  // Disabled: no wheels, the body drops onto the road and slides; enabled again: it pulls once more.
  car->SetEnabled(false);
  Run(1.0f);
  const float slid = car->ForwardSpeed();
  EXPECT_LT(slid, driving);
  EXPECT_FALSE(car->IsAnyWheelGrounded());
  car->SetEnabled(true);
  Run(1.0f, [&] { Inputs(*car, 0, 1, 0, 0); });
  EXPECT_GT(car->ForwardSpeed(), slid + 2.0f);

  // A kinematic body is left alone (no suspension can carry it) and picked up again afterwards.
  body->SetIsKinematic(true);
  Run(0.5f, [&] { Inputs(*car, 0, 1, 0, 0); });
  body->SetIsKinematic(false);
  Run(2.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  EXPECT_TRUE(car->IsAnyWheelGrounded());

  // A teleport far along the road: it lands on its wheels there and stays put.
  car->GetTransform().SetPosition({500, 0.2f, 500});
  body->SetVelocity(Vector3::zero());
  body->SetAngularVelocity(Vector3::zero());
  Run(2.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  EXPECT_TRUE(car->IsAnyWheelGrounded());
  EXPECT_NEAR(car->GetTransform().Position().x, 500.0f, 0.1f);
  EXPECT_LT(std::fabs(car->ForwardSpeed()), 0.02f);

  // Destroying the controller (then its object) mid-drive leaves the world stepping cleanly.
  car->SetThrottle(1);
  Destroy(car);
  Run(0.5f);
  EXPECT_TRUE(std::isfinite(body->Velocity().z));
  Destroy(&body->GetGameObject());
  Run(0.5f);
  EXPECT_EQ(scene.FindObjectOfType<VehicleController>(), nullptr);
}

TEST_F(VehicleWheelTest, ImpossibleTuningIsLoggedOnceAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(VehicleSettings&)> spoil;
    const char* logged;
  };
  const Case cases[] = {
      {"zero mass", [](VehicleSettings& s) { s.Mass = 0.0f; }, "mass of 'Car' is"},
      {"NaN drive force", [](VehicleSettings& s) { s.MaxDriveForce = std::nanf(""); },
       "drive force of 'Car' is"},
      {"negative radius", [](VehicleSettings& s) { s.Wheels[1].Radius = -0.4f; }, "wheel radius of 'Car' is"},
      {"no wheels", [](VehicleSettings& s) { s.Wheels.clear(); }, "'Car' has no wheels"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    VehicleSettings s = AmbulanceSettings();
    c.spoil(s);
    VehicleController* car = MakeVehicle("Car", {60.0f * n++, 0.2f, 0}, s);
    Run(2.0f, [&] { Inputs(*car, 0.5f, 1, 0, 0); });
    EXPECT_EQ(log.Count(c.logged), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
    const Vector3 p = car->GetTransform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(p.y, -0.5f);  // still on the road
    EXPECT_TRUE(std::isfinite(car->Settings().MaxDriveForce));
    EXPECT_GE(car->Settings().Mass, 1.0f);
  }
}

TEST_F(VehicleWheelTest, AVehicleWithoutABodySaysSoOnceAndDoesNothing) {
  LogCapture log;
  GameObject* go = scene.CreateGameObject("Bare");
  auto* car = go->AddComponent<VehicleController>();
  car->SetThrottle(1);
  Run(1.0f);
  EXPECT_EQ(log.Count("'Bare' has no Rigidbody"), 1);
  EXPECT_EQ(car->ForwardSpeed(), 0.0f);
  EXPECT_FALSE(car->IsAnyWheelGrounded());
  // A body added later is picked up.
  go->GetTransform().SetPosition({-80, 0.2f, 0});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({2.0f, 1.8f, 5.2f});
  box->SetCenter({0, 1.2f, 0});
  go->AddComponent<Rigidbody>();
  Run(2.0f);
  EXPECT_TRUE(car->IsAnyWheelGrounded());
  EXPECT_GT(car->ForwardSpeed(), 3.0f);
}

/// Writes full throttle from a FixedUpdate that runs after the controller's own.
struct LateDriver : Behaviour {
  VehicleController* car = nullptr;
  bool go = false;
  int ExecutionOrder() const override { return 100; }
  void FixedUpdate() override {
    if (!go) return;
    car->SetThrottle(1);
    car->SetBrake(0);
    car->SetHandbrake(0);
  }
};

TEST_F(VehicleWheelTest, InputsWrittenInAnyFixedUpdateDriveThatSameStep) {
  VehicleController* car = MakeVehicle("Car", {0, 0.2f, 0});
  auto* driver = car->GetGameObject().AddComponent<LateDriver>();
  driver->car = car;
  Run(3.0f, [&] { Inputs(*car, 0, 0, 1, 1); });  // parked long enough to fall asleep
  ASSERT_LT(std::fabs(car->ForwardSpeed()), 1e-3f);
  driver->go = true;
  Steps(1);
  // One step of 12 kN on 2.5 t: about 0.1 m/s.
  EXPECT_GT(car->ForwardSpeed(), 0.05f);
}

TEST_F(VehicleWheelTest, ASameRunRepeatsExactly) {
  auto drive = [&](float x) {
    VehicleController* car = MakeVehicle("Car", {x, 0.2f, 0});
    int frame = 0;
    Run(6.0f, [&] {
      ++frame;
      Inputs(*car, frame > 100 ? 0.7f : 0.0f, frame < 200 ? 1.0f : 0.0f, frame >= 200 ? 0.6f : 0.0f, 0);
    });
    return car->GetTransform().Position() - Vector3{x, 0, 0};
  };
  const Vector3 a = drive(0.0f);
  const Vector3 b = drive(0.0f + 1000.0f);
  // Both runs in one world, far apart: only float rounding of the offset separates them.
  EXPECT_NEAR(a.x, b.x, 0.02f);
  EXPECT_NEAR(a.z, b.z, 0.02f);
}

}  // namespace
}  // namespace sv::test
