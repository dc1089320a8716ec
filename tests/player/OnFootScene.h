#pragma once
// A headless street for the walker: a real Bullet world with a wide flat road, boxes put where a test
// wants them, and the player as the game builds it (no arms unless asked), stepped at the 0.02 s
// physics step with the movement a test chooses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/OnFootPlayerBuilder.h"
#include "player/PlayerHandler.h"

namespace sv::test {

constexpr float kStep = 0.02f;

struct OnFootScene {
  Scene scene;
  PhysicsWorld& physics = scene.AddSystem<PhysicsWorld>();
  OnFootPlayer player;

  explicit OnFootScene(const PeopleLibrary* people = nullptr) {
    Box("Road", "Road", {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
    player = BuildOnFootPlayer(scene, people, nullptr);
    player.Root->SetActive(true);
    Handler().SetSpawnPosition({0.0f, PlayerHandler::EyeHeight, 0.0f}, Vector3::forward());
  }

  PlayerHandler& Handler() const { return *player.Handler; }
  Transform& Eyes() const { return player.Root->GetTransform(); }

  /// A static box on `layer`, `size` metres, centred at `centre` and turned by `euler` degrees.
  GameObject* Box(const std::string& name, std::string_view layer, Vector3 centre, Vector3 size,
                  Vector3 euler = Vector3::zero()) {
    GameObject* go = scene.CreateGameObject(name);
    go->SetLayer(Layers::NameToLayer(layer));
    go->GetTransform().SetPositionAndRotation(centre, Quaternion::Euler(euler));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }

  /// Runs `steps` physics steps with this movement; `each` runs before every one.
  void Walk(int steps, float forward, float sideways = 0.0f, const std::function<void()>& each = {}) {
    Handler().SetInput({forward, sideways});
    for (int i = 0; i < steps; ++i) {
      if (each) each();
      scene.Frame(kStep);
    }
  }
  void Stand(int steps) { Walk(steps, 0.0f); }

  /// Heading of the view in degrees (0 = +z, 90 = +x).
  float Heading() const {
    const Vector3 f = Eyes().Forward();
    return Mathf::Atan2Deg(f.x, f.z);
  }
};

/// Distance over the ground (x and z only).
inline float Across(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace sv::test
