/*
 * Checks how a traffic car sounds, steers, takes damage and leaves its lane. The first two tests
 * call static functions with plain numbers; the rest use a fixture that puts one car on a long
 * street and then feeds its handler made up collisions, direct damage or a real physics crash.
 * Build() comes first in each fixture test, since the reaction to a hit is set before the runtime
 * starts. Several timed checks count frames of a sixtieth of a second, looking just before a limit
 * and again just after it.
 */
#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AICarHandler.h"
#include "traffic/AICarSteering.h"

namespace sv::test {
namespace {

TEST(AICarHitSoundTest, BigFromTwentyAndVolumesClamped) {
  // A big hit is worth impact / 40 up to 2, so 30 gives 0.75 and 100 stops at 2 rather than 2.5. A
  // smaller one is worth impact / 15 held between 0.3 and 1: 1 is raised to 0.3 and 19.9 is cut to
  // 1.
  const struct {
    float impact;
    bool big;
    float volume;
  } cases[] = {{30, true, 0.75f}, {20, true, 0.5f}, {100, true, 2.0f}, {10, false, 10.0f / 15.0f}, {5, false, 1.0f / 3.0f},
               {1, false, 0.3f}, {19.9f, false, 1.0f}};
  for (const auto& c : cases) {
    const AICarHandler::HitSound s = AICarHandler::HitSoundFor(c.impact);
    EXPECT_EQ(s.Big, c.big) << c.impact;
    EXPECT_NEAR(s.Volume, c.volume, 1e-5f) << c.impact;
  }
}

TEST(AICarSteeringTest, ObstaclesSteerAwayBlockedCarsBackUpAndStuckCarsToo) {
  // Closeness rises from 0 at the reach to 1 at a distance of 5: (25 - 15) / (25 - 5) = 0.5. A
  // distance of -1 means nothing was seen, and a reach of 5 leaves no span to measure, so both
  // give 0.
  EXPECT_FLOAT_EQ(AICarSteering::Closeness(15, 25), 0.5f);
  EXPECT_FLOAT_EQ(AICarSteering::Closeness(5, 25), 1.0f);
  EXPECT_FLOAT_EQ(AICarSteering::Closeness(-1, 25), 0.0f);
  EXPECT_FLOAT_EQ(AICarSteering::Closeness(3, 5), 0.0f);
  const Vector3 pos{0, 0, 0}, north{0, 0, 1};
  const float dt = 0.05f;

  AICarInputs in;
  // A target ahead and to the right steers right; an obstacle on the left steers right harder.
  AICarSteering::AIInputCalculation(in, pos, north, {30, 0, 30}, {-1, -1, -1}, 25, 80, dt);
  // The target lies 45 degrees to the right, so its unit direction has x = sqrt(0.5), and the
  // steering takes that value. The three distances passed in are left, ahead and right.
  EXPECT_NEAR(in.InputHorizontal, std::sqrt(0.5f), 1e-4f);
  EXPECT_FLOAT_EQ(in.InputAcceleration, 1.0f);
  AICarSteering::AIInputCalculation(in, pos, north, {0, 0, 30}, {5, -1, -1}, 25, 80, dt);
  EXPECT_FLOAT_EQ(in.InputHorizontal, 1.0f);

  // Blocked dead ahead below 5 mph: reversing after 0.25 s, for 2 s, steering mirrored.
  AICarInputs stuck;
  // The position passed in never changes, so the car counts as standing still; five steps of 0.05
  // s make the quarter second.
  int frames = 0;
  while (!stuck.WantToReverse && frames < 100) {
    AICarSteering::AIInputCalculation(stuck, pos, north, {10, 0, 30}, {-1, 4, -1}, 25, 80, dt);
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_FLOAT_EQ(stuck.WantToReverseTimer, 2.0f);
  EXPECT_FLOAT_EQ(stuck.InputAcceleration, -1.0f);
  // A copy that drives forward gets the same input, which isolates the sign change that reversing
  // makes to the steering.
  AICarInputs ahead = stuck;
  ahead.WantToReverse = false;
  AICarSteering::AIInputCalculation(ahead, pos, north, {10, 0, 30}, {-1, -1, -1}, 25, 80, dt);
  AICarSteering::AIInputCalculation(stuck, pos, north, {10, 0, 30}, {-1, -1, -1}, 25, 80, dt);
  EXPECT_FLOAT_EQ(stuck.InputHorizontal, -ahead.InputHorizontal);
  // Starts at 1 because the mirrored steering call above already used up one step of the 2 s;
  // about 40 steps of 0.05 s are expected in all.
  frames = 1;
  while (stuck.WantToReverse && frames < 100) {
    AICarSteering::AIInputCalculation(stuck, pos, north, {0, 0, 30}, {-1, -1, -1}, 25, 80, dt);
    ++frames;
  }
  EXPECT_NEAR(frames, 40, 1);

  // Throttle on but going nowhere for 2 s also backs up.
  AICarInputs pushing;
  pushing.InputAcceleration = 1.0f;
  frames = 0;
  while (!pushing.WantToReverse && frames < 100) {
    AICarSteering::AIInputCalculation(pushing, pos, north, {0, 0, 30}, {-1, -1, -1}, 25, 80, dt);
    ++frames;
  }
  EXPECT_NEAR(frames, 40, 1);
}

/// One car on a long street, near a watched probe so it is at detail level 0.
class AICarHandlerTest : public TrafficFixture {
 protected:
  Transform* probe = nullptr;
  GameObject* player = nullptr;
  // Kept by the fixture because the runtime is handed only the bare pointer, and a fleeing car
  // needs the mesh seconds later.
  std::unique_ptr<NavMesh> mesh;

  void Build(ActionWhenHit action) {
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({3000, 1, 3000});
    RoadGraph g;
    AddEdge(g, AddNode(g, {0, 0, -800}), AddNode(g, {0, 0, 800}));
    Make(Lanes(g), [&](TrafficRuntimeSettings& s) {
      s.maxVehiclePoolSize = 1;
      s.forceSpawnCopNumber = 0;
      s.trafficActionWhenHit = action;
    }, {5000, 0, 0});
    runtime->hitParticle = "Spark";
    runtime->smokeParticlesTemplate = "Smoke";
    runtime->fireParticlesTemplate = "Fire";
    runtime->explosionParticlesTemplate = "Explosion";
    runtime->burntMaterial = std::make_shared<Material>();
    NavGeometry road;
    road.AddQuad({-7, 0, -800}, {-7, 0, 800}, {7, 0, 800}, {7, 0, -800}, NavArea::Road);
    mesh = NavMesh::Build(road);
    runtime->roadNavMesh = mesh.get();
    StartUp();
    ASSERT_EQ(runtime->vehicleObjectsCount, 1);
    // Any transforms watched so far are dropped, so the probe 20 m from the car alone decides its
    // detail level.
    runtime->ClearMonitoredTransforms();
    probe = Probe(Car().wantedPosition + Vector3{20, 0, 0});
    runtime->AddMonitoredTransform(probe);
    player = scene.CreateGameObject("Player");
    player->SetLayer(Layers::NameToLayer("Player"));
    // Impacts count once the car has spent a tenth of a second at detail level 0.
    Frames(10);
    ASSERT_EQ(EntryOf(Car()).calculationMode, 0);
  }
  VehicleTrafficData& Car() { return runtime->vehicleObjects[0]; }
  AICarHandler& Handler() { return *Car().carHandler; }
  // Builds a collision by hand so that a test can pick the exact impact speed; the contact sits 1
  // m above the car's wanted position.
  Collision Hit(float impact, GameObject* by) {
    Collision c;
    c.gameObject = by;
    ContactPoint p;
    p.point = Car().wantedPosition + Vector3{0, 1, 0};
    p.normal = {0, 0, 1};
    c.contacts.push_back(p);
    c.relativeVelocity = {0, 0, impact};
    return c;
  }
};

TEST_F(AICarHandlerTest, APlayerHitDamagesSparksDetachesAndGivesThePlayerBackItsSpeed) {
  Build(ActionWhenHit::StopBecomePhysical);
  int restored = 0;
  auto onHit = Delegate<>::FromFunction([&] { ++restored; });
  runtime->TrafficCarHitByPlayer += onHit;
  Handler().OnCollisionEnter(Hit(30, player));
  EXPECT_NEAR(Handler().VehicleHealth, 0.7f, 1e-5f);
  EXPECT_TRUE(runtime->sparkPool[0].obj->ActiveSelf());
  EXPECT_FALSE(Car().isOnRoad);
  EXPECT_FALSE(Car().vehicleRigidbody->IsKinematic());
  EXPECT_TRUE(Car().vehicleRigidbody->UseGravity());
  EXPECT_TRUE(Handler().WheelController->Enabled());
  EXPECT_TRUE(Handler().CacheIsWheelColliderActive);
  EXPECT_EQ(restored, 1);
  EXPECT_TRUE(Handler().SmokeParticles);
  EXPECT_NEAR(Handler().SmokeEmissionRate, 0.6f, 1e-5f);
  EXPECT_NEAR(Handler().SmokeStartColor.r, 0.85f, 1e-5f);
}

TEST_F(AICarHandlerTest, ImpactsCloserThanATenthOfASecondAreIgnored) {
  Build(ActionWhenHit::NothingIgnoreCollisions);
  GameObject* wall = scene.CreateGameObject("Wall");
  Handler().OnCollisionEnter(Hit(10, player));
  EXPECT_NEAR(Handler().VehicleHealth, 0.9f, 1e-5f);
  Frames(3);  // 0.05 s
  Handler().OnCollisionEnter(Hit(10, player));
  EXPECT_NEAR(Handler().VehicleHealth, 0.9f, 1e-5f);
  // Seven frames after the first hit, about 0.117 s, the next one counts. It is only four frames
  // after the ignored hit, so an ignored hit must not restart the wait.
  Frames(4);
  Handler().OnCollisionEnter(Hit(5, wall));
  EXPECT_EQ(Handler().TimeSinceLastImpact, 0.0f);
  // Not the player: no damage; with this action the car stays on its rails.
  EXPECT_NEAR(Handler().VehicleHealth, 0.9f, 1e-5f);
  EXPECT_TRUE(Car().isOnRoad);
  EXPECT_FALSE(runtime->sparkPool[1].obj->ActiveSelf());  // 5 is below a spark
}

TEST_F(AICarHandlerTest, AFleeingCarBuildsItsPathTwoSecondsAfterTheHit) {
  Build(ActionWhenHit::FleeFromPlayer);
  Handler().OnCollisionEnter(Hit(8, player));
  EXPECT_FALSE(Car().isOnRoad);
  EXPECT_FALSE(Handler().PathData.hasPathGenerated);
  // 100 frames are about 1.67 s and the next 30 bring it to 2.17 s, either side of the two
  // seconds.
  Frames(100);
  EXPECT_FALSE(Handler().PathData.hasPathGenerated);
  Frames(30);
  ASSERT_TRUE(Handler().PathData.hasPathGenerated);
  EXPECT_GT(Handler().PathData.cachedPathLength, 10);
  EXPECT_TRUE(Handler().EngineAudioSource->Source().Enabled());
}

TEST_F(AICarHandlerTest, AnUnknownReactionIsReportedAndOnlySetsTheSpeed) {
  // 7 matches no known reaction, so the handler logs once and leaves the car on its rails.
  Build(static_cast<ActionWhenHit>(7));
  LogCapture log;
  Handler().DetachVehicleFromRails(true);
  EXPECT_EQ(log.Count("This TrafficLaneManager action when hit does is not setup on how to handle a collision!"), 1);
  EXPECT_TRUE(Car().isOnRoad);
}

TEST_F(AICarHandlerTest, DamageSmokesThenBurnsThenExplodesAndAResetMendsIt) {
  Build(ActionWhenHit::NothingIgnoreCollisions);
  MeshRenderer& body = *Handler().VehicleBodyRenderer;
  const std::shared_ptr<Material> paint = body.GetMaterial();
  // The damage adds up over the calls: 20 is not enough for smoke, 25 is, 100 brings health to 0
  // and lights the fire, and a further 50 on the burning car blows it up.
  Handler().DamageVehicle(20);
  EXPECT_FALSE(Handler().SmokeParticles);
  Handler().DamageVehicle(5);
  EXPECT_TRUE(Handler().SmokeParticles);
  EXPECT_EQ(Handler().SmokeParticles->GetTransform().LocalPosition(), Handler().ParticleTransform->LocalPosition());
  Handler().DamageVehicle(75);
  EXPECT_TRUE(Handler().FireParticles);
  EXPECT_FLOAT_EQ(Handler().FireEmissionRate, 5.0f);
  EXPECT_TRUE(Handler().BurningAudioSource->Source().Enabled());
  EXPECT_FLOAT_EQ(Handler().BurningAudioSource->Source().Volume(), 1.0f);
  EXPECT_FALSE(Handler().IsDestroyed);
  Handler().DamageVehicle(50);
  EXPECT_TRUE(Handler().Explosion);
  EXPECT_TRUE(Handler().IsDestroyed);
  EXPECT_EQ(body.GetMaterial(), runtime->burntMaterial);
  EXPECT_FALSE(Handler().EngineAudioSource->Source().Enabled());
  EXPECT_TRUE(Handler().Inputs.IsHandbrakeActive);
  EXPECT_FLOAT_EQ(Handler().Inputs.InputBrake, 1.0f);

  Handler().ResetVehicle();
  EXPECT_EQ(body.GetMaterial(), paint);
  EXPECT_FLOAT_EQ(Handler().VehicleHealth, 1.0f);
  EXPECT_FALSE(Handler().IsDestroyed);
  EXPECT_FALSE(Handler().SmokeParticles);
  Frames(1);
  EXPECT_EQ(Car().vehicleObj->GetTransform().Find("Smoke"), nullptr);
}

TEST_F(AICarHandlerTest, ABurningCarOffTheRoadExplodesTenSecondsLaterButNotOnItsRails) {
  Build(ActionWhenHit::StopBecomePhysical);
  Handler().DamageVehicle(100);
  Frames(60 * 11);
  EXPECT_FALSE(Handler().IsDestroyed);  // on rails it only burns
  EXPECT_FLOAT_EQ(Handler().VehicleHealth, 0.0f);
  // The ten seconds run from leaving the road, not from catching fire: after 11 s of burning on
  // rails the car still lasts 9 s more and has exploded by 11.
  Handler().DetachVehicleFromRails(true);
  // The car has driven on for 11 s, so the probe is brought back beside it to keep it at detail
  // level 0.
  probe->SetPosition(Car().vehicleObj->GetTransform().Position() + Vector3{5, 0, 0});
  Frames(60 * 9);
  EXPECT_FALSE(Handler().IsDestroyed);
  Frames(60 * 2);
  EXPECT_TRUE(Handler().IsDestroyed);
}

TEST_F(AICarHandlerTest, TheEngineSoundFollowsTheSpeed) {
  Build(ActionWhenHit::NothingIgnoreCollisions);
  Handler().UpdateEngineAudio(0.5f);
  EXPECT_NEAR(Handler().EngineAudioSource->Source().Pitch(), 0.825f, 1e-5f);
  EXPECT_NEAR(Handler().EngineAudioSource->Source().Volume(), 0.475f, 1e-5f);
  EXPECT_NEAR(Handler().EngineTransmission->Source().Pitch(), 0.65f, 1e-5f);
  Handler().UpdateEngineAudio(3.0f);
  EXPECT_NEAR(Handler().EngineAudioSource->Source().Pitch(), 1.2f, 1e-5f);
  Handler().SetEngineAudioState(false);
  EXPECT_FALSE(Handler().EngineAudioSource->Source().Enabled());
  EXPECT_TRUE(Handler().EngineTransmission->Source().Enabled());
}

TEST_F(AICarHandlerTest, ThePlayerDrivingIntoACarKnocksItOffThroughThePhysics) {
  Build(ActionWhenHit::StopBecomePhysical);
  int restored = 0;
  auto onHit = Delegate<>::FromFunction([&] { ++restored; });
  runtime->TrafficCarHitByPlayer += onHit;
  // A heavy box on the player's layer, launched at the car from behind.
  const Quaternion facing = Car().wantedRotation;
  // The offset is turned into the car's own frame, so the box starts 8 m behind it whichever way
  // the lane runs.
  player->GetTransform().SetPosition(Car().wantedPosition + facing * Vector3{0, 1.0f, -8});
  player->AddComponent<BoxCollider>()->SetSize({1.8f, 1.4f, 4});
  auto* body = player->AddComponent<Rigidbody>();
  body->SetMass(2000);
  body->SetUseGravity(false);
  body->SetVelocity(facing * Vector3{0, 0, 40});
  // Stops at the first frame that finds the car off its rails; 60 frames, or 1 s, is ample for 8 m
  // at 40 m/s.
  for (int i = 0; i < 60 && Car().isOnRoad; ++i) Frames(1);
  EXPECT_FALSE(Car().isOnRoad);
  EXPECT_EQ(restored, 1);
  EXPECT_LT(Handler().VehicleHealth, 1.0f);
}

}  // namespace
}  // namespace sv::test
