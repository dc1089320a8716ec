/*
 * Drives the scene's particle systems once per frame: it begins the frame on each registered
 * system, simulates them under one gravity value, then sends the collision callbacks. Simulation
 * and delivery are separate passes, so handlers run only after the simulation is done and the
 * physics query batch has closed. While inFrame is set, Unregister nulls entries instead of
 * erasing them; the loops skip those holes and the end of the frame removes them.
 */
#include "platform/particles/ParticleWorld.h"

#include <algorithm>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace sv {

ParticleWorld& ParticleWorld::For(Scene& scene) {
  if (ParticleWorld* world = scene.GetSystem<ParticleWorld>()) return *world;
  return scene.AddSystem<ParticleWorld>(scene);
}

void ParticleWorld::Register(ParticleSystem& system) {
  // Registering twice leaves one entry, so a system is simulated once per frame.
  if (std::find(systems.begin(), systems.end(), &system) == systems.end()) systems.push_back(&system);
}

void ParticleWorld::Unregister(ParticleSystem& system) {
  const auto it = std::find(systems.begin(), systems.end(), &system);
  if (it == systems.end()) return;
  // Mid-frame the list is being walked: leave a hole and close it afterwards.
  if (inFrame)
    *it = nullptr;
  else
    systems.erase(it);
}

void ParticleWorld::OnAfterLateUpdate() {
  const float dt = Time::DeltaTime();
  inFrame = true;
  for (ParticleSystem* s : systems)
    if (s) s->BeginFrame();
  lastQueries = 0;
  // At zero delta time systems still begin the frame, but nothing is simulated or delivered and
  // the query count stays 0.
  if (dt > 0.0f) {
    PhysicsWorld* physics = scene.GetSystem<PhysicsWorld>();
    const Vector3 gravity = physics ? physics->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
    {
      // Nothing moves while particles are tested: the physics syncs moved Transforms once.
      std::optional<PhysicsWorld::QueryBatch> batch;
      if (physics) batch.emplace(*physics);
      for (ParticleSystem* s : systems) {
        if (!s) continue;
        s->Simulate(dt, gravity, physics);
        lastQueries += s->LastFrameQueryCount();
      }
    }
    // By index: handlers may enable new systems, which join the end of the list.
    for (size_t i = 0; i < systems.size(); ++i)
      if (ParticleSystem* s = systems[i]; s && s->CollisionEventCount() > 0) DeliverCollisions(*s);
  }
  inFrame = false;
  std::erase(systems, nullptr);
}

void ParticleWorld::DeliverCollisions(ParticleSystem& system) {
  if (!system.GetSettings().collision.sendCollisionMessages) return;
  GameObject& emitter = system.GetGameObject();
  // Both passes share this buffer, so the emitter's loop must finish before Receivers refills it.
  system.Collisions().HitObjects(hitObjects);
  for (GameObject* hit : hitObjects) {
    // A handler may deactivate the emitter, which ends its remaining calls; an inactive receiver
    // below is only skipped.
    if (!emitter.ActiveInHierarchy()) break;
    emitter.ForEachComponent([&](Component& c) { c.OnParticleCollision(*hit); });
  }
  system.Collisions().Receivers(hitObjects);
  for (GameObject* receiver : hitObjects) {
    if (!receiver->ActiveInHierarchy()) continue;
    receiver->ForEachComponent([&](Component& c) { c.OnParticleCollision(emitter); });
  }
}

}  // namespace sv
