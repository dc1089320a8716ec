// The on-foot player's physics step: a headless street of buildings on a Bullet world, the walker
// striding and turning so its ground ray, wall stop and look all run, one 0.02 s frame (one physics
// step) per iteration. Beside it, the frame cost of a driver's arms holding a turning wheel.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "people/PeopleLibrary.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/DriverSeatBuilder.h"
#include "player/OnFootPlayerBuilder.h"
#include "player/PlayerHandler.h"

namespace sv {
namespace {

void StaticBox(Scene& scene, const char* layer, Vector3 centre, Vector3 size) {
  GameObject* go = scene.CreateGameObject("Box");
  go->SetLayer(Layers::NameToLayer(layer));
  go->GetTransform().SetPosition(centre);
  go->AddComponent<BoxCollider>()->SetSize(size);
}

// A walker in a ring of twelve buildings, always pressing on with a steady turn, so it keeps running into
// their walls and sliding off them.
void BM_OnFootPhysicsStep(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  Scene scene;
  PhysicsWorld::For(scene);
  StaticBox(scene, "Road", {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) / 12.0f * 6.2831853f;
    StaticBox(scene, "Buildings", {std::sin(a) * 18.0f, 6.0f, std::cos(a) * 18.0f}, {8.0f, 12.0f, 8.0f});
  }
  OnFootPlayer player = BuildOnFootPlayer(scene, nullptr, nullptr);
  player.Root->SetActive(true);
  player.Handler->SetSpawnPosition({0.0f, PlayerHandler::EyeHeight, 0.0f}, Vector3::forward());
  player.Handler->SetInput({1.0f, 0.3f});
  for (int i = 0; i < 50; ++i) scene.Frame(0.02f);
  for (auto _ : state) {
    player.Handler->SetWantedRotationPlayer({4.0f, 0.0f});
    scene.Frame(0.02f);
  }
  benchmark::DoNotOptimize(player.Handler->GetPosition());
}
BENCHMARK(BM_OnFootPhysicsStep);

// The driver's arms for one frame: the wheel turning back and forth and both hands held on its rim.
void BM_DriverArmsFrame(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  static const PeopleLibraryLoad people = PeopleLibrary::Load(SV_CONTENT_DIR);
  if (!people.Ok()) {
    state.SkipWithError(people.Error.c_str());
    return;
  }
  Scene scene;
  GameObject* cab = scene.CreateGameObject("Cab");
  const DriverSeat seat =
      BuildDriverSeat(scene, cab->GetTransform(), *people.Library, PeopleNames::Paramedic);
  scene.Frame(0.02f);
  scene.Frame(0.02f);
  const Quaternion rest = seat.Wheel->LocalRotation();
  int frame = 0;
  for (auto _ : state) {
    const float turn = std::sin(static_cast<float>(++frame) * 0.05f) * 90.0f;
    seat.Wheel->SetLocalRotation(rest * Quaternion::AngleAxis(turn, Vector3::forward()));
    scene.Frame(0.02f);
  }
}
BENCHMARK(BM_DriverArmsFrame);

}  // namespace
}  // namespace sv
