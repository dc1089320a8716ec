/*
 * Fires particles at box colliders in a stepped scene and checks which hits are found, who is told
 * of them and what becomes of the particle. Tests set up boxes and a system, run frames of a
 * sixtieth of a second, then read the system's collision records directly or through probes that
 * copied them during delivery. The records describe the latest frame, so tests that count hits
 * over time read them after every frame. Expected positions follow from box centres and sizes, and
 * frame counts from distance over speed.
 */
#include <algorithm>

#include "ParticleFixture.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace sv::test {
namespace {

// Adds a ready-made jet and probe helpers to the particle fixture, whose own systems emit nothing
// until told to.
class ParticleCollisionTest : public ParticleFixture {
 protected:
  /// A hose-like jet along +z at 20 m/s from `from`, hitting the layers of `mask`.
  ParticleSystem* Jet(uint32_t mask, Vector3 from = {0, 1, 0}) {
    ParticleSystem* s = System(from, "Hose");
    auto& look = s->GetSettings();
    // At 60 frames a second this makes two particles a frame, so once the jet has arrived there
    // are hits in every frame.
    look.emissionRate = 120.0f;
    look.startSpeedMin = look.startSpeedMax = 20.0f;
    look.collision.enabled = true;
    look.collision.layerMask = mask;
    // Takes a particle's whole lifetime at its first hit, so each particle ends there and is
    // recorded once.
    look.collision.lifetimeLoss = 1.0f;
    return s;
  }
  template <class T>
  T* Add(GameObject* go) {
    return go->AddComponent<T>();
  }
  /// A probe on the system's own object, asking it for the records of whatever it hit.
  ParticleProbe* EmitterProbe(ParticleSystem* system) {
    auto* probe = Add<ParticleProbe>(&system->GetGameObject());
    probe->onEmitter = true;
    return probe;
  }
};

TEST_F(ParticleCollisionTest, AJetReportsItsHitsOnABoxAndPassesThroughAMaskedOutOne) {
  GameObject* wall = Box("Wall", {0, 1, 10}, {4, 4, 1}, "Buildings");
  GameObject* car = Box("Car", {0, 1, 5}, {2, 2, 2}, "AIVehicles");  // in the way, but not on the mask
  ParticleSystem* hose = Jet(Mask("Buildings"));
  auto* emitterProbe = EmitterProbe(hose);
  auto* wallProbe = Add<ParticleProbe>(wall);
  auto* carProbe = Add<ParticleProbe>(car);
  // The wall's face is 9.5 m away, which takes 0.475 s at 20 m/s, or about 29 frames; the
  // remaining 31 or so leave room for the more than 20 messages expected below.
  Frames(60);

  EXPECT_TRUE(carProbe->messages.empty());
  EXPECT_EQ(emitterProbe->CountFrom(car), 0);
  ASSERT_GT(wallProbe->messages.size(), 20u) << "the jet reaches the wall after half a second";
  EXPECT_EQ(wallProbe->CountFrom(&hose->GetGameObject()), static_cast<int>(wallProbe->messages.size()));
  // Both sides are told equally often: for each message the wall gets about the hose, the emitter
  // gets one about the wall.
  EXPECT_EQ(emitterProbe->CountFrom(wall), static_cast<int>(wallProbe->messages.size()));
  for (size_t i = 1; i < wallProbe->messages.size(); ++i)
    EXPECT_NE(wallProbe->messages[i].frame, wallProbe->messages[i - 1].frame) << "one message a frame";
  for (const auto& m : emitterProbe->messages) {
    ASSERT_FALSE(m.events.empty());
    for (const ParticleCollisionEvent& e : m.events) {
      // The wall is centred at z 10 and is 1 m deep, so its near face lies at 9.5.
      EXPECT_NEAR(e.intersection.z, 9.5f, 1e-3f) << "on the wall's front face";
      EXPECT_NEAR(e.intersection.y, 1.0f, 1e-3f);
      EXPECT_NEAR(e.normal.z, -1.0f, 1e-3f);
      // The recorded velocity is the one before the hit, still pointing into the wall and against
      // the normal.
      EXPECT_NEAR(e.velocity.z, 20.0f, 1e-3f);
      EXPECT_EQ(e.collider.Get(), wall->GetComponent<BoxCollider>());
    }
  }
  // The records the wall's side saw are the same ones.
  EXPECT_EQ(wallProbe->messages.back().events.size(), emitterProbe->messages.back().events.size());
  for (const Particle& p : hose->Particles()) EXPECT_LE(p.position.z, 9.5f + 1e-4f) << "nothing got through";
}

// With 40 particles and 10 queries a frame, one round of tests takes four frames. A particle whose
// turn comes late has already moved past the face, so its test must cover the whole way since its
// last one and still report the hit at 9.5.
TEST_F(ParticleCollisionTest, TheQueryBudgetSpreadsTheTestsOverFramesWithoutMissingAny) {
  Box("Wall", {0, 1, 10}, {8, 4, 1}, "Buildings");
  ParticleSystem* s = System({0, 0, 0});
  s->GetSettings().collision.enabled = true;
  s->GetSettings().collision.lifetimeLoss = 1.0f;
  s->GetSettings().collision.maxQueriesPerFrame = 10;
  // 40 particles half a metre before the wall, closing in at 5 m/s: all cross its face in 0.1 s.
  for (int i = 0; i < 40; ++i) s->EmitAt({-3.0f + 0.15f * static_cast<float>(i), 1, 9.02f}, Vector3{0, 0, 5});
  int hits = 0, framesWithHits = 0;
  for (int frame = 0; frame < 30; ++frame) {
    scene.Frame(kDt);
    EXPECT_LE(s->LastFrameQueryCount(), 10);
    std::vector<ParticleCollisionEvent> events;
    s->GetCollisionEvents(*scene.Find("Wall"), events);
    for (const ParticleCollisionEvent& e : events) EXPECT_NEAR(e.intersection.z, 9.5f, 1e-3f);
    // The sum reaches exactly 40 only if no record is still there in the next frame and no
    // particle is found twice.
    hits += static_cast<int>(events.size());
    framesWithHits += events.empty() ? 0 : 1;
  }
  EXPECT_EQ(hits, 40) << "each particle was found on the wall, however late its test came";
  // At most 10 queries a frame can find at most 10 hits, so 40 hits need at least four frames.
  EXPECT_GE(framesWithHits, 4);
  // Also makes sure that the query count below comes from the new particles alone.
  EXPECT_EQ(s->ParticleCount(), 0);

  // With the budget above the count, everyone is tested every frame.
  s->GetSettings().collision.maxQueriesPerFrame = 100;
  // These stay within half a metre of the origin, far from the wall, so they are queried without
  // hitting anything.
  for (int i = 0; i < 40; ++i) s->EmitAt({0, 1, static_cast<float>(i) * 0.01f}, Vector3{0, 0, 1});
  Frames(1);
  EXPECT_EQ(s->LastFrameQueryCount(), 40);
}

TEST_F(ParticleCollisionTest, ASteadyJetOverItsBudgetStillReportsHitsEveryFrame) {
  // A fire loses health for each frame the water reaches it, so the hits must not come in bursts.
  GameObject* wall = Box("Wall", {0, 1, 10}, {4, 4, 1}, "Buildings");
  ParticleSystem* hose = Jet(Mask("Buildings"));
  // Ten new particles a frame reach the wall in the long run, but testing all 280 or so once takes
  // about six frames at 50 queries each.
  hose->GetSettings().emissionRate = 600.0f;  // some 280 in the air
  hose->GetSettings().collision.maxQueriesPerFrame = 50;
  // Lets the front of the jet reach the wall, after about 29 frames, before hits are demanded of
  // every frame.
  Frames(60);
  ASSERT_GT(hose->ParticleCount(), 200);
  std::vector<ParticleCollisionEvent> events;
  for (int frame = 0; frame < 60; ++frame) {
    scene.Frame(kDt);
    EXPECT_LE(hose->LastFrameQueryCount(), 50);
    EXPECT_GT(hose->GetCollisionEvents(*wall, events), 0) << "frame " << frame;
  }
}

// Drops one particle at 10 m/s onto ground whose top is at y 0, once for each row of settings. The
// speed after the hit is 10 times bounce times what dampen leaves: bounce 1 with dampen 0.5 gives
// 5 m/s. The row with bounce 0.5 also comes to 5, which is under its kill speed of 6, so that
// particle ends.
TEST_F(ParticleCollisionTest, AHitBouncesDampensOrEndsTheParticle) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Road");
  struct Case {
    const char* name;
    float bounce, dampen, lifetimeLoss, minKillSpeed, radius;
    bool survives;
    float upSpeed;       // m/s after the hit
    // The particle is left 0.01 m off the surface, plus its radius: 0.51 for a radius of 0.5.
    float restsAt;       // height right after the hit
    bool local = false;  // simulated in the space of an emitter turned on its side, off to one side
  };
  const Case cases[] = {
      {"mirror", 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, 10.0f, 0.01f},
      {"half bounce", 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, true, 5.0f, 0.01f},
      {"dampened", 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, true, 5.0f, 0.01f},
      {"sticks", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, 0.0f, 0.01f},
      {"loses half its life", 1.0f, 0.0f, 0.5f, 0.0f, 0.0f, true, 10.0f, 0.01f},
      {"dies", 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, 0.0f},
      {"too slow after it", 0.5f, 0.0f, 0.0f, 6.0f, 0.0f, false, 0.0f, 0.0f},
      {"sphere", 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, true, 10.0f, 0.51f},
      {"local space", 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, 10.0f, 0.01f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* s = System({0, 0, 0});
    // Must come before EmitAt. The particle is given in world coordinates and expected to act just
    // like the mirror row, whatever the emitter's position and rotation.
    if (c.local) {
      s->GetSettings().simulationSpace = ParticleSystem::SimulationSpace::Local;
      s->GetTransform().SetPosition({3, 2, 1});
      s->GetTransform().SetEulerAngles({0, 90, 90});
    }
    auto& hit = s->GetSettings().collision;
    hit.enabled = true;
    hit.bounce = c.bounce;
    hit.dampen = c.dampen;
    hit.lifetimeLoss = c.lifetimeLoss;
    hit.minKillSpeed = c.minKillSpeed;
    hit.radius = c.radius;
    s->EmitAt({0, 1.05f, 0}, Vector3{0, -10, 0});
    int frames = 0;
    // Stops on the very frame of the hit, since the next frame would replace the record and move
    // the particle on. At a sixth of a metre a frame, the drop from 1.05 m hits in the seventh
    // frame; the limit of 20 ends the loop if no hit comes.
    while (s->CollisionEventCount() == 0 && frames < 20) {
      scene.Frame(kDt);
      ++frames;
    }
    ASSERT_EQ(s->CollisionEventCount(), 1);
    std::vector<ParticleCollisionEvent> events;
    s->GetCollisionEvents(*scene.Find("Ground"), events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].intersection.y, 0.0f, 1e-3f);
    EXPECT_NEAR(events[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(events[0].velocity.y, -10.0f, 1e-3f);
    ASSERT_EQ(s->ParticleCount(), c.survives ? 1 : 0);
    if (!c.survives) continue;
    const Particle& p = s->Particles()[0];
    // Particles are stored in the system's simulation space, so the local row needs converting
    // before its values can be compared with world heights and speeds.
    const ParticleSpace space = s->SimulationSpaceNow();
    EXPECT_NEAR(space.VectorToWorld(p.velocity).y, c.upSpeed, 1e-3f);
    EXPECT_NEAR(space.PointToWorld(p.position).y, c.restsAt, 1e-3f);
    EXPECT_NEAR(space.PointToWorld(p.position).x, 0.0f, 1e-3f);
    // Lost lifetime shows up as added age: losing half of 5 s in the seventh frame gives 7/60 +
    // 2.5, about 2.62 s.
    EXPECT_NEAR(p.age, static_cast<float>(frames) * kDt + c.lifetimeLoss * p.lifetime, 1e-3f);
  }
}

// The car has the rigidbody but no collider, and its child, the door, has the collider. Both get a
// message for each frame with hits, while the emitter is told of the door alone.
TEST_F(ParticleCollisionTest, TheHitObjectAndItsBodysObjectBothHearOfIt) {
  GameObject* car = scene.CreateGameObject("Car");
  car->SetLayer(Layers::NameToLayer("AIVehicles"));
  car->GetTransform().SetPosition({0, 1, 8});
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* door = scene.CreateGameObject("Door", &car->GetTransform());
  door->SetLayer(Layers::NameToLayer("AIVehicles"));
  door->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  ParticleSystem* hose = Jet(Mask("AIVehicles"));
  auto* emitterProbe = EmitterProbe(hose);
  auto* carProbe = Add<ParticleProbe>(car);
  auto* doorProbe = Add<ParticleProbe>(door);
  Frames(40);
  ASSERT_FALSE(doorProbe->messages.empty());
  EXPECT_EQ(carProbe->messages.size(), doorProbe->messages.size());
  EXPECT_EQ(carProbe->CountFrom(&hose->GetGameObject()), static_cast<int>(carProbe->messages.size()));
  // The car's probe asked the hose for records about the car itself, which has no collider of its
  // own.
  EXPECT_FALSE(carProbe->messages.back().events.empty()) << "the body's object gets its colliders' records";
  EXPECT_EQ(emitterProbe->CountFrom(door), static_cast<int>(doorProbe->messages.size()));
  EXPECT_EQ(emitterProbe->CountFrom(car), 0) << "the emitter hears of the collider's object";
}

TEST_F(ParticleCollisionTest, ADisabledColliderLetsTheStreamThrough) {
  GameObject* fire = Box("Fire", {0, 1, 5}, {2, 2, 2}, "Fire");
  GameObject* wall = Box("Wall", {0, 1, 10}, {4, 4, 1}, "Buildings");
  ParticleSystem* hose = Jet(Mask("Fire") | Mask("Buildings"));
  auto* fireProbe = Add<ParticleProbe>(fire);
  auto* wallProbe = Add<ParticleProbe>(wall);
  // Half a second is enough for the jet to reach the wall at 9.5 m, so the wall's silence shows
  // that the fire's box, whose face is at 4 m, stopped it.
  Frames(30);
  EXPECT_FALSE(fireProbe->messages.empty());
  EXPECT_TRUE(wallProbe->messages.empty());
  fire->GetComponent<BoxCollider>()->SetEnabled(false);  // the fire is out
  // Drops the messages of the first phase, so that the check below sees only those sent after the
  // collider was disabled.
  fireProbe->messages.clear();
  // From the fire's face to the wall is 5.5 m, about 17 frames.
  Frames(40);
  EXPECT_TRUE(fireProbe->messages.empty());
  EXPECT_FALSE(wallProbe->messages.empty());
  EXPECT_GT(hose->ParticleCount(), 0);
}

TEST_F(ParticleCollisionTest, TriggersStopParticlesOnlyWhenAskedTo) {
  // Both rounds share one scene, so the first zone and jet are still running during the second.
  for (const bool hitTriggers : {false, true}) {
    SCOPED_TRACE(hitTriggers);
    const float x = hitTriggers ? 20.0f : 0.0f;  // side by side, out of each other's way
    GameObject* zone = Box("Zone", {x, 1, 4}, {3, 3, 1}, "Default");
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    ParticleSystem* hose = Jet(Mask("Default"), {x, 1, 0});
    hose->GetSettings().collision.hitTriggers = hitTriggers;
    auto* probe = Add<ParticleProbe>(zone);
    // The zone's near face is at z 3.5, which the jet reaches after about 11 frames.
    Frames(30);
    EXPECT_EQ(probe->messages.empty(), !hitTriggers);
  }
}

// On its first hit it starts a splash system of its own at the hit and turns the hose off, as a
// fire that goes out in the middle of the delivery might.
struct SplashAndShutOff : Behaviour {
  // Doubles as the mark that the first hit has been dealt with; once it is set, further messages
  // are ignored.
  ParticleSystem* splash = nullptr;
  void OnParticleCollision(GameObject& hose) override {
    if (splash) return;
    std::vector<ParticleCollisionEvent> events;
    // The records are read before the hose is switched off, because they go away with it.
    hose.GetComponent<ParticleSystem>()->GetCollisionEvents(GetGameObject(), events);
    splash = GetScene().CreateGameObject("Splash")->AddComponent<ParticleSystem>();
    // With emission off, the one particle placed by hand is all the splash ever holds.
    splash->GetSettings().emissionRate = 0.0f;
    splash->EmitAt(events.at(0).intersection, Vector3::up());
    // Deactivates the emitter from inside its own delivery, so the delivery must cope with losing
    // its system and its records partway through.
    hose.SetActive(false);
  }
};

TEST_F(ParticleCollisionTest, HandlersMayStartAndStopSystemsWhileHitsAreDelivered) {
  GameObject* wall = Box("Wall", {0, 1, 10}, {4, 4, 1}, "Buildings");
  ParticleSystem* hose = Jet(Mask("Buildings"));
  auto* handler = Add<SplashAndShutOff>(wall);
  // The first hit comes at about frame 29, which leaves the splash some ten frames to rise at 1
  // m/s from y 1.
  Frames(40);
  ASSERT_NE(handler->splash, nullptr);
  EXPECT_FALSE(hose->GetGameObject().ActiveSelf());
  EXPECT_EQ(hose->ParticleCount(), 0);
  EXPECT_EQ(hose->CollisionEventCount(), 0) << "its records went with it";
  ASSERT_EQ(handler->splash->ParticleCount(), 1);
  EXPECT_NEAR(handler->splash->Particles()[0].position.z, 9.5f, 0.1f);
  EXPECT_GT(handler->splash->Particles()[0].position.y, 1.0f)
      << "the new system is simulated from the next frame on";
}

// A frame with no time in it must still clear the records of the frame before; otherwise old hits
// would be seen again for as long as the pause lasts.
TEST_F(ParticleCollisionTest, APausedGameReportsNoHits) {
  Box("Wall", {0, 1, 3}, {4, 4, 1}, "Buildings");
  ParticleSystem* hose = Jet(Mask("Buildings"));
  Frames(30);
  // The wall's face is only 2.5 m away, so by now hits arrive in every frame and there are records
  // to clear.
  ASSERT_GT(hose->CollisionEventCount(), 0);
  Time::SetTimeScale(0.0f);
  Frames(1);
  // The time scale is shared beyond this scene, so it is put back before the checks. No frame runs
  // in between, so they still see the paused one.
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(hose->CollisionEventCount(), 0);
  EXPECT_EQ(hose->LastFrameQueryCount(), 0);
}

}  // namespace
}  // namespace sv::test
