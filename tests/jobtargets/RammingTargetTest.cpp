// The ramming target through Bullet: only the active vehicle's body bursts it, once until it is
// cleaned up; the vehicle is thrown back and held on its brakes for about a second.

#include "jobtargets/AmbulanceDestructable.h"
#include "jobtargets/PlayerDestructable.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "vehicles/VehicleGameFixture.h"

namespace sv::test {
namespace {

// Each test calls Start first and SetUpTarget after it. The target lies straight ahead on the z
// axis unless a position is given, so a vehicle at the origin reaches it by driving towards +z.
class RammingTarget : public VehicleGame {
 protected:
  AmbulanceDestructable* target = nullptr;
  GameObject* model = nullptr;
  GameObject* burst = nullptr;
  int destroyedCount = 0;

  void SetUpTarget(Vector3 position = {0.0f, 1.0f, 20.0f}) {
    GameObject* go = game.scene.CreateGameObject("TrappedCar");
    // The object stays inactive until the collider, the two child objects and the callback are in
    // place, so the target never runs half wired. It is switched on as the last step.
    go->SetActive(false);
    go->GetTransform().SetPosition(position);
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->SetSize({4.0f, 2.0f, 2.0f});
    // As a trigger the box reports contact but blocks nothing. The speed lost in the ramming test
    // therefore comes from the target's own push, not from hitting a solid wall.
    trigger->SetIsTrigger(true);
    model = game.scene.CreateGameObject("Wreck", &go->GetTransform());
    burst = game.scene.CreateGameObject("Burst", &go->GetTransform());
    burst->SetActive(false);
    target = go->AddComponent<AmbulanceDestructable>();
    target->destructable = model;
    target->particles = burst;
    // The callback captures the fixture, so the count outlives this function and shows repeated
    // bursts that the exploded flag alone would hide.
    target->OnDestroyed.Add([this] { ++destroyedCount; });
    go->SetActive(true);
  }
};

TEST_F(RammingTarget, RammingBurstsItOnceThrowsTheVehicleBackAndHoldsItsBrakes) {
  Start();
  EnterDriving();
  SetUpTarget();
  Drive(1.0f);
  float speedBefore = 0.0f;
  for (int i = 0; i < 400 && !target->exploded; ++i) {
    // Read before the frame is stepped, so when the loop ends this holds the speed going into the
    // frame of the burst, not the speed after the push. The 400 frame limit ends the loop if the
    // target is never reached.
    speedBefore = Body().Velocity().z;
    Frames(1);
  }
  ASSERT_TRUE(target->exploded);
  EXPECT_EQ(destroyedCount, 1);
  EXPECT_FALSE(model->ActiveSelf());
  EXPECT_TRUE(burst->ActiveSelf());
  // Thrown away from the target: about 10 m/s less speed towards it (less the fall-off over 100 m).
  EXPECT_LT(Body().Velocity().z, speedBefore - 7.0f);

  // Held on full brakes for about a second although the throttle stays down.
  int held = 0;
  // Adds 1 for each sample with both brakes exactly full. The window is longer than the hold, so
  // the upper bound can catch brakes that are let go too late.
  Seconds(1.5f, [&] { held += Controller().Brake() == 1.0f && Controller().Handbrake() == 1.0f; });
  EXPECT_GE(held, 45);
  EXPECT_LE(held, 55);
  EXPECT_EQ(Controller().Brake(), 0.0f);

  // Driving through it again changes nothing until the job step cleans it up.
  Seconds(6.0f);
  EXPECT_EQ(destroyedCount, 1);
  target->CleanUp();
  EXPECT_FALSE(target->exploded);
  EXPECT_TRUE(model->ActiveSelf());
}

TEST_F(RammingTarget, TrafficCarDrivingIntoItDoesNothing) {
  Start();
  // The player's vehicle is kept at x = 50, well clear of the target and of the traffic car's line
  // at x = 0, so only the car can touch the trigger.
  EnterDriving({50.0f, 0.0f, 0.0f});
  SetUpTarget();
  GameObject* car = game.scene.CreateGameObject("TrafficCar");
  car->SetTag("AI");
  car->SetLayer(Layers::NameToLayer("AIVehicles"));
  car->GetTransform().SetPosition({0.0f, 1.0f, 5.0f});
  auto* shape = car->AddComponent<BoxCollider>();
  shape->SetSize({1.8f, 1.4f, 4.0f});
  shape->SetFriction(0.0f);  // it slides through at its speed
  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(1200.0f);
  // From z = 5 at 12 m/s the car is near z = 29 after two seconds, past the target at z = 20.
  body->SetVelocity({0.0f, 0.0f, 12.0f});
  Seconds(2.0f);
  // Without this the checks below would also pass for a car that stopped short of the target.
  ASSERT_GT(car->GetTransform().Position().z, 25.0f);  // it went right through
  EXPECT_FALSE(target->exploded);
  EXPECT_EQ(destroyedCount, 0);
  EXPECT_TRUE(model->ActiveSelf());
}

TEST_F(RammingTarget, PointerFacesTheCameraUpsideDownAndBobs) {
  Start();
  SetUpTarget();
  GameObject* marker = game.scene.CreateGameObject("Pointer");
  marker->GetTransform().SetPosition({0.0f, 5.0f, 20.0f});
  target->pointer = marker;
  const Vector3 camera{0.0f, 8.0f, 0.0f};
  GameObject* mainCamera = game.scene.CreateGameObject("Main Camera");
  mainCamera->SetTag("MainCamera");
  mainCamera->GetTransform().SetPosition(camera);
  mainCamera->AddComponent<Camera>();
  float lastY = marker->GetTransform().Position().y;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    const Transform& t = marker->GetTransform();
    const double time = Time::TimeSinceLevelLoad();
    // The height changes by cos(time) times the step in each frame, so the pointer follows a sine:
    // it climbs fastest at time 0 and hardly moves near 1.57 s.
    EXPECT_NEAR(t.Position().y - lastY, std::cos(time) * kStep, 1e-4);
    lastY = t.Position().y;
  }
  const Transform& t = marker->GetTransform();
  // A dot product above 0.999 allows about 2.5 degrees between the pointer's forward axis and the
  // line to the camera.
  EXPECT_GT(Vector3::Dot(t.Forward(), (camera - t.Position()).Normalized()), 0.999f);
  EXPECT_LT(t.Up().y, 0.0f);
}

TEST(PlayerDestructable, BreaksOnceUntilCleanedUp) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Door");
  GameObject* model = scene.CreateGameObject("Planks", &go->GetTransform());
  GameObject* burst = scene.CreateGameObject("Splinters", &go->GetTransform());
  burst->SetActive(false);
  auto* target = go->AddComponent<PlayerDestructable>();
  target->destructable = model;
  target->particles = burst;
  int told = 0;
  target->OnDestroyed.Add([&] { ++told; });

  target->Explode();
  // The second call must be ignored while the exploded flag is set, so the listener is told once.
  target->Explode();
  EXPECT_TRUE(target->exploded);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(model->ActiveSelf());
  EXPECT_TRUE(burst->ActiveSelf());

  target->CleanUp();
  EXPECT_FALSE(target->exploded);
  EXPECT_TRUE(model->ActiveSelf());
  // Cleaning up arms the target again, and the listener added at the start is still attached, so
  // the count goes to 2.
  target->Explode();
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace sv::test
