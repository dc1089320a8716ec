// Hot paths of the engine core: per-frame dispatch, routine resumption, event invocation.

#include <benchmark/benchmark.h>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace sv {
namespace {

class Counter : public Behaviour {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// Time per component of one Update pass over 10,000 behaviours (the Update phase of a frame).
void BM_UpdateDispatchPerComponent(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < count; ++i) scene.CreateGameObject("C")->AddComponent<Counter>();
  scene.Frame(0.0f);         // run the Starts
  Time::SetTimeScale(0.0f);  // no fixed steps: the frame is the three dispatch passes
  for (auto _ : state) scene.Frame(0.0f);
  // Seconds per component for the whole frame (its Update and LateUpdate passes and the frame's fixed cost).
  state.counters["per_component"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatchPerComponent)->Arg(10000);

class Waiter : public Behaviour {
 public:
  Routine Loop() {
    for (;;) co_await WaitForNextFrame();
  }
};

// Time per resumed routine: 10,000 routines each waiting for the next frame.
void BM_RoutineResume(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  Time::SetTimeScale(0.0f);
  auto* w = scene.CreateGameObject("W")->AddComponent<Waiter>();
  for (int i = 0; i < count; ++i) w->StartRoutine("loop", w->Loop());
  scene.Frame(0.0f);
  for (auto _ : state) scene.Frame(0.0f);
  state.counters["per_resume"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

struct Sink {
  int total = 0;
  void OnValue(int v) { total += v; }
};

void BM_EventInvokeOneCallback(benchmark::State& state) {
  Event<int> e;
  Sink sink;
  e.Subscribe(&sink, &Sink::OnValue);
  for (auto _ : state) {
    e.Invoke(1);
    benchmark::DoNotOptimize(sink.total);
  }
}
BENCHMARK(BM_EventInvokeOneCallback);

}  // namespace
}  // namespace sv
