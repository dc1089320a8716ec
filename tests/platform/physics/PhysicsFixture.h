/*
 * Gives physics tests a scene with a world in it, helpers that create ground and boxes, and a
 * component that logs the messages its object gets. A test creates objects, adds a Probe where it
 * wants to listen, calls Steps to advance time and then reads the log. Collision and trigger
 * messages share one log and are told apart by their kind.
 */
#pragma once
// A small headless scene with a physics world, stepped one fixed step per frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sv::test {

/// Records the physics messages its object receives.
struct Probe : Behaviour {
  struct Entry {
    std::string kind;
    // A plain pointer that does not keep the object alive: after the object is destroyed, it must
    // not be followed.
    GameObject* other;
    Vector3 impulse;
    Vector3 relativeVelocity;
    int contacts;
    // The first contact's normal, or zero when there are no contacts, as in trigger entries.
    Vector3 normal;
  };
  std::vector<Entry> log;
  std::vector<float> breaks;
  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : log) n += e.kind == kind;
    return n;
  }
  void Record(const char* kind, const Collision& c) {
    log.push_back({kind, c.gameObject, c.impulse, c.relativeVelocity, c.ContactCount(),
                   c.contacts.empty() ? Vector3{} : c.contacts[0].normal});
  }
  void OnCollisionEnter(const Collision& c) override { Record("enter", c); }
  void OnCollisionStay(const Collision& c) override { Record("stay", c); }
  void OnCollisionExit(const Collision& c) override { Record("exit", c); }
  void OnTriggerEnter(Collider& c) override { log.push_back({"tenter", &c.GetGameObject(), {}, {}, 0, {}}); }
  void OnTriggerExit(Collider& c) override { log.push_back({"texit", &c.GetGameObject(), {}, {}, 0, {}}); }
  void OnJointBreak(float force) override { breaks.push_back(force); }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  Scene scene;
  // Initialised from scene, so it has to stay declared after it.
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();

  // The second parameter is the centre of the upper face, not of the box: by default the box's
  // centre is at y = -0.5 and its surface at y = 0.
  GameObject* Ground(Vector3 size = {40, 1, 40}, Vector3 top = {0, 0, 0}) {
    GameObject* go = scene.CreateGameObject("Ground");
    go->GetTransform().SetPosition(top - Vector3{0, size.y * 0.5f, 0});
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  GameObject* Box(const std::string& name, Vector3 position, bool dynamic = true,
                  Vector3 size = Vector3::one()) {
    GameObject* go = scene.CreateGameObject(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    // Without a Rigidbody the box is a static collider.
    if (dynamic) go->AddComponent<Rigidbody>();
    return go;
  }
  void Steps(int n) {
    // Fifty steps simulate one second.
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }
};

}  // namespace sv::test
