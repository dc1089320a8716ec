// One frame of animation for a street's worth of people: 20 figures of the game's content, half
// walking and half standing, each animator sampling its clips and writing its 17 bones.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "people/PeopleLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sv {
namespace {

constexpr int kFigures = 20;
constexpr float kFrame = 1.0f / 60.0f;

struct Street {
  Street() {
    Log::SetStderrEnabled(false);
    load = PeopleLibrary::Load(SV_CONTENT_DIR);
    if (!load.Ok()) throw std::runtime_error(load.Error);
    for (int i = 0; i < kFigures; ++i) {
      const Figure f = load.Library->Build(scene, nullptr, "Person", PeopleNames::Paramedic, PeopleNames::PersonController);
      f.Root->GetTransform().SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
      f.Animation->SetBool(PeopleNames::Walking, i % 2 == 0);
      animators.push_back(f.Animation);
    }
    for (int frame = 0; frame < 60; ++frame) Step();
  }
  void Step() {
    for (Animator* a : animators) a->Advance(kFrame);
  }
  PeopleLibraryLoad load;
  Scene scene;
  std::vector<Animator*> animators;
};

void BM_TwentyFiguresOneFrame(benchmark::State& state) {
  Street street;
  for (auto _ : state) street.Step();
}
BENCHMARK(BM_TwentyFiguresOneFrame)->Unit(benchmark::kMicrosecond);

// Every figure changes its mind every twelve frames, so most frames blend two clips.
void BM_TwentyFiguresCrossFading(benchmark::State& state) {
  Street street;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 12 == 0) {
      state.PauseTiming();
      for (Animator* a : street.animators) a->SetBool(PeopleNames::Walking, !a->GetBool(PeopleNames::Walking));
      state.ResumeTiming();
    }
    street.Step();
  }
}
BENCHMARK(BM_TwentyFiguresCrossFading)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sv
