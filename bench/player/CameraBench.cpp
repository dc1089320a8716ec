// The driving camera's share of a frame: the chase step alone, and a whole headless frame of a scene
// with one moving Bullet body and the camera following it.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "player/CameraManager.h"

namespace sv {
namespace {

struct DrivingScene {
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  Scene scene;
  Rigidbody* body = nullptr;
  Camera* camera = nullptr;
  CameraManager* manager = nullptr;

  explicit DrivingScene(int angle) {
    Log::SetStderrEnabled(false);
    PhysicsWorld::For(scene).SetGravity({0.0f, 0.0f, 0.0f});
    GameObject* vehicle = scene.CreateGameObject("Vehicle");
    vehicle->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 5.0f});
    body = vehicle->AddComponent<Rigidbody>();
    camera = scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
    GameObject* holder = scene.CreateGameObject("CameraManager");
    holder->SetActive(false);
    manager = holder->AddComponent<CameraManager>();
    manager->MainCamera = camera;
    holder->SetActive(true);
    scene.Frame(0.02f);
    manager->SetFollowTarget(body);
    manager->SetCameraMode(CameraManager::CameraMode::IngameDriving);
    manager->CameraAngle = angle;
    manager->SetCameraAngle(angle, false);
    manager->SetInitialCamera(&vehicle->GetTransform());
  }

  /// Drives a circle of 40 m radius at 15 m/s.
  void Steer(int frame) {
    const float a = static_cast<float>(frame) * 0.02f * 15.0f / 40.0f;
    body->SetVelocity({15.0f * std::cos(a), 0.0f, -15.0f * std::sin(a)});
  }
};

void BM_ChaseStep(benchmark::State& state) {
  DrivingScene s(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    s.manager->UpdateIngameCam(s.camera, s.body, {0.0f, 1.5f, 0.0f}, 1.0f, true);
    benchmark::DoNotOptimize(s.camera->GetTransform().Position());
    // Keep the target moving so the heading and slope branches do real work.
    s.body->GetTransform().SetPosition(
        {std::sin(frame * 0.01f) * 40.0f, 0.0f, std::cos(frame * 0.01f) * 40.0f});
    ++frame;
  }
}
BENCHMARK(BM_ChaseStep)->Arg(0)->Arg(2)->Arg(4);

void BM_DrivingFrame(benchmark::State& state) {
  DrivingScene s(0);
  int frame = 0;
  for (auto _ : state) {
    s.Steer(frame++);
    s.scene.Frame(0.02f);
  }
}
BENCHMARK(BM_DrivingFrame);

}  // namespace
}  // namespace sv
