// The heart-rate monitor's share of a frame: its update alone, taking a new sample and rewriting the
// trace line every call (the worst frame), or at the usual 60 frames a second (a sample every sixth
// frame); and a whole headless frame of a scene that holds only the monitor's panel.

#include <benchmark/benchmark.h>

#include <cmath>

#include "medical/HeartRateMonitor.h"
#include "medical/HeartRateMonitorPanel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/UILine.h"
#include "platform/ui/UIRoot.h"

namespace sv {
namespace {

// Reaches the per-frame update without a whole scene frame around it.
class TimedMonitor : public HeartRateMonitor {
 public:
  void Step() { Update(); }
};

AudioDeviceSettings Headless() {
  AudioDeviceSettings settings;
  settings.Headless = true;
  return settings;
}

struct MonitorScene {
  AudioDevice device{Headless()};
  SoundSynth synth;
  Scene scene;
  GameObject* root = scene.CreateGameObject("UIRoot");

  MonitorScene() {
    Log::SetStderrEnabled(false);
    root->AddComponent<UIRoot>();
  }
};

// Health falls slowly through the whole range, so spikes, colours and the alarm all take their turn.
float HealthAt(long long frame) { return 0.5f + 0.5f * std::cos(static_cast<float>(frame) * 0.001f); }

void MonitorUpdate(benchmark::State& state, float frameSeconds) {
  MonitorScene s;
  GameObject* trace = s.scene.CreateGameObject("Trace", &s.root->GetTransform());
  trace->SetActive(false);
  trace->AddComponent<UILine>();
  trace->AddComponent<AudioSourceComponent>();
  auto* monitor = trace->AddComponent<TimedMonitor>();
  monitor->singleBeatAudioClip = s.synth.GetClip("HeartMonitorBeep");
  monitor->lowHpEmergencyAudioClip = s.synth.GetClip("HeartMonitorEmergency");
  monitor->flatlineAudioClip = s.synth.GetClip("HeartMonitorFlatline");
  s.scene.Frame(frameSeconds);  // sets the frame time the updates read
  trace->SetActive(true);
  long long frame = 0;
  for (auto _ : state) {
    monitor->health = HealthAt(frame++);
    monitor->Step();
    benchmark::DoNotOptimize(monitor->points.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MonitorUpdateWithSample(benchmark::State& state) { MonitorUpdate(state, 0.1f); }
void BM_MonitorUpdateAt60Fps(benchmark::State& state) { MonitorUpdate(state, 1.0f / 60.0f); }

void BM_MonitorPanelFrame(benchmark::State& state) {
  MonitorScene s;
  HeartRateMonitorPanel view = HeartRateMonitorPanel::Build(*s.root, s.synth, nullptr);
  view.container->SetActive(true);
  long long frame = 0;
  for (auto _ : state) {
    view.monitor->health = HealthAt(frame++);
    s.scene.Frame(0.1f);
    benchmark::DoNotOptimize(view.monitor->points.data());
  }
}

BENCHMARK(BM_MonitorUpdateWithSample);
BENCHMARK(BM_MonitorUpdateAt60Fps);
BENCHMARK(BM_MonitorPanelFrame);

}  // namespace
}  // namespace sv
