#pragma once
// A small headless scene with a real physics world for particle tests: a seeded Random, frames of
// a sixtieth of a second, helpers for systems and box colliders, and a probe that records the
// particle collision messages its object receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sv::test {

/// Notes every OnParticleCollision of its object, with the records the emitter had for it then.
struct ParticleProbe : Behaviour {
  struct Message {
    long frame;
    GameObject* other;
    std::vector<ParticleCollisionEvent> events;
  };
  std::vector<Message> messages;
  /// Whose records to ask for: the emitter's own object asks about `other`, a hit object about itself.
  bool onEmitter = false;

  void OnParticleCollision(GameObject& other) override {
    Message m{static_cast<long>(Time::FrameCount()), &other, {}};
    ParticleSystem* system = (onEmitter ? GetGameObject() : other).GetComponent<ParticleSystem>();
    if (system) system->GetCollisionEvents(onEmitter ? other : GetGameObject(), m.events);
    messages.push_back(std::move(m));
  }
  int CountFrom(const GameObject* other) const {
    int n = 0;
    for (const Message& m : messages) n += m.other == other;
    return n;
  }
};

class ParticleFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  Scene scene;
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();

  ParticleFixture() { Random::InitState(11); }

  /// A system at `position` that emits nothing by itself, flying straight along +z without gravity.
  ParticleSystem* System(Vector3 position = Vector3::zero(), const std::string& name = "Particles") {
    GameObject* go = scene.CreateGameObject(name);
    go->GetTransform().SetPosition(position);
    ParticleSystem::Settings s;
    s.emissionRate = 0.0f;
    s.coneAngle = 0.0f;
    s.startLifetimeMin = s.startLifetimeMax = 5.0f;
    return go->AddComponent<ParticleSystem>(s);
  }
  GameObject* Box(const std::string& name, Vector3 position, Vector3 size, const char* layer) {
    GameObject* go = scene.CreateGameObject(name);
    go->SetLayer(Layers::NameToLayer(layer));
    go->GetTransform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  static uint32_t Mask(const char* layer) { return 1u << Layers::NameToLayer(layer); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
};

}  // namespace sv::test
