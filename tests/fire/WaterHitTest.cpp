/*
 * Plays a simulated hose stream against boxes, a fire and a traffic car, then checks which
 * particle effects the hits leave and how much speed they give a body. Nothing happens until the
 * stream is playing and enough frames have run for the water to cross the gap, so each test steps
 * the scene before it measures. The layer table and PushFromOneFrame build a private scene with a
 * fixed random seed for each run, while the other tests use the fixture's shared scene.
 */
#include "FireFixture.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AICarHandler.h"

namespace sv::test {
namespace {

using WaterHitTest = FireFixture;

// Each row gets its own scene, so particles left by one layer cannot count for the next. The front
// of the box is at z = 9.5, 5.5 m from the nozzle, and 40 frames give the stream time to reach it.
TEST_F(WaterHitTest, WhatTheWaterLeavesWhereItHitsABoxDependsOnTheBoxsLayer) {
  struct Case {
    const char* layer;
    int splash, puddle, steam;  // 1: some particles; 0: none
  };
  const Case cases[] = {
      {"Buildings", 1, 0, 0}, {"Road", 0, 1, 0}, {"Fire", 0, 0, 1}, {"AIVehicles", 0, 0, 0}, {"Default", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    Scene local;
    local.AddSystem<PhysicsWorld>();
    Random::InitState(5);
    GameObject* box = local.CreateGameObject("Target");
    box->SetLayer(Layers::NameToLayer(c.layer));
    box->GetTransform().SetPosition({0, 1, 10});
    box->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
    GameObject* nozzle = local.CreateGameObject("Nozzle");
    nozzle->GetTransform().SetPosition({0, 1.5f, 4});
    WaterParticleCollisionHandler* hose = BuildHoseStream(local, effects, nozzle->GetTransform());
    hose->MainParticleSystem->Play();
    for (int i = 0; i < 40; ++i) local.Frame(kDt);

    // Both sides are booleans that must agree, so a row fails on an effect that should not appear
    // as well as on a missing one.
    EXPECT_EQ(hose->BuildingSplash->ParticleCount() > 0, c.splash == 1);
    EXPECT_EQ(hose->GroundPuddle->ParticleCount() > 0, c.puddle == 1);
    EXPECT_EQ(hose->SteamParticles->ParticleCount() > 0, c.steam == 1);
  }
}

TEST_F(WaterHitTest, TheSplashIsBornWhereTheStreamMetTheWall) {
  Box("Wall", {0, 1, 10}, {4, 4, 1}, "Buildings");
  WaterParticleCollisionHandler* hose = Hose({0, 1.5f, 4}, {0, 1.5f, 10});
  // With no start speed and no gravity a splash particle stays where it was born, so its position
  // still shows the point of impact when it is read frames later.
  hose->BuildingSplash->GetSettings().startSpeedMin = hose->BuildingSplash->GetSettings().startSpeedMax = 0.0f;
  hose->BuildingSplash->GetSettings().gravityModifier = 0.0f;
  Stream(hose).Play();
  Frames(30);
  // Without this the loop below would pass on an empty list.
  ASSERT_GT(hose->BuildingSplash->ParticleCount(), 10);
  for (const Particle& p : hose->BuildingSplash->Particles()) {
    EXPECT_NEAR(p.position.z, 9.5f, 0.11f) << "the wall's front face, give or take the splash's radius";
    EXPECT_NEAR(p.position.y, 1.05f, 0.4f) << "0.45 m below the nozzle after 5.5 m, within the cone";
  }
}

TEST_F(WaterHitTest, ContinuousSprayOnAFireSteamsAtMostOnceATenthOfASecond) {
  Location("fire/Test Street", {{{0, 0, 10}, 100.0f}});
  WaterParticleCollisionHandler* hose = Hose({0, 1.5f, 4}, {0, 1.2f, 10});
  ParticleSystem& steam = *hose->SteamParticles;
  // No puff dies during the 150 frames of the test, so a rise in the particle count equals the
  // number born in that frame.
  steam.GetSettings().startLifetimeMin = steam.GetSettings().startLifetimeMax = 60.0f;  // count every puff
  Stream(hose).Play();
  Frames(30);  // the stream has reached the fire
  // The far-off start value of last makes the first puff's gap at least 1000, so closest only
  // drops once two real puffs have been seen.
  int puffs = 0, last = -1000, closest = 1000;
  for (int frame = 0; frame < 120; ++frame) {
    const int before = steam.ParticleCount();
    scene.Frame(kDt);
    const int born = steam.ParticleCount() - before;
    ASSERT_LE(born, 1) << "frame " << frame;
    if (born == 1) {
      closest = std::min(closest, frame - last);
      last = frame;
      ++puffs;
    }
  }
  EXPECT_GE(closest, 6) << "0.1 s at 60 frames a second";
  // Births 6 frames apart fit at most 20 times into 120 frames (0, 6, up to 114). The lower limit
  // of 15 allows an average gap of 8 frames.
  EXPECT_LE(puffs, 20);
  EXPECT_GE(puffs, 15) << "the steam keeps coming while the water does";
}

/// A traffic car sprayed for one frame with the player `playerDistance` metres from it: the
/// speed it gains.
float PushFromOneFrame(const FireEffects& effects, float playerDistance) {
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  // The same seed for each call is meant to give the same spray, leaving the player's distance as
  // the only difference between two results.
  Random::InitState(5);
  GameObject* car = scene.CreateGameObject("TrafficCar");
  car->SetLayer(Layers::NameToLayer("AIVehicles"));
  car->GetTransform().SetPosition({0, 1, 10});
  car->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4.5f});
  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(1200.0f);
  body->SetUseGravity(false);
  car->AddComponent<AICarHandler>()->SelfRigidbody = body;
  GameObject* player = scene.CreateGameObject("Player");
  player->GetTransform().SetPosition({playerDistance, 1, 10});
  GameObject* nozzle = scene.CreateGameObject("Nozzle");
  nozzle->GetTransform().SetPosition({0, 1.5f, 0});
  WaterParticleCollisionHandler* hose = BuildHoseStream(scene, effects, nozzle->GetTransform());
  hose->Player = &player->GetTransform();
  hose->MainParticleSystem->Play();
  // Stops at the first frame with a hit, so one frame's push is measured. The limit of 120 frames
  // ends the loop if the stream misses.
  for (int frame = 0; frame < 120 && hose->MainParticleSystem->CollisionEventCount() == 0; ++frame)
    scene.Frame(1.0f / 60.0f);
  EXPECT_GT(hose->MainParticleSystem->CollisionEventCount(), 0) << "the stream reached the car";
  return body->Velocity().Magnitude();
}

TEST_F(WaterHitTest, TheShoveOnATrafficCarFadesWithThePlayersDistanceToNothingAt250Metres) {
  const float close = PushFromOneFrame(effects, 0.0f);
  ASSERT_GT(close, 0.01f) << "a spray from next to the car moves it";
  struct Case {
    float distance, share;
  };
  // The expected share is 1 - distance / 250, held at zero beyond that: 125 m gives 0.5, 200 m
  // gives 0.2, and 400 m gives 0 rather than a pull of -0.6.
  for (const Case& c : {Case{125.0f, 0.5f}, Case{200.0f, 0.2f}, Case{250.0f, 0.0f}, Case{400.0f, 0.0f}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(PushFromOneFrame(effects, c.distance), c.share * close, 1e-3f * close);
  }
}

TEST_F(WaterHitTest, OnlyATrafficCarIsShoved) {
  // A crate on the cargo layer is classed with the cars, and so is a body on the traffic's layer
  // without a traffic car's behaviour: neither is a car.
  for (const char* layer : {"CargoItems", "AIVehicles"}) {
    SCOPED_TRACE(layer);
    GameObject* thing = Box(std::string("Thing ") + layer, {0, 1, 10}, {2, 2, 2}, layer);
    auto* body = thing->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    WaterParticleCollisionHandler* hose = Hose({0, 1.5f, 0}, {0, 1.5f, 10});
    Stream(hose).Play();
    Frames(60);
    std::vector<ParticleCollisionEvent> events;
    // Shows that the water did hit the body, so the zero speed below cannot come from a miss.
    ASSERT_GT(Stream(hose).GetCollisionEvents(*thing, events), 0);
    EXPECT_EQ(body->Velocity().Magnitude(), 0.0f);
    // Both bodies use the same spot, so this one and its hose must go before the next layer is
    // tried.
    Destroy(thing);
    Destroy(&hose->GetGameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace sv::test
