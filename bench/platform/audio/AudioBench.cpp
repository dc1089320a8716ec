// Start-up cost of synthesising the game's sounds, and the cost of mixing a busy street.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"

namespace {

// Measures two separate costs: filling a sound synthesiser from nothing, and rendering a frame's
// worth of samples from many looping sources. The first makes a new synthesiser in each iteration,
// so no clip is reused; the second sets up its device and sources before the loop and times only
// the render call.
void BM_SynthesiseEveryClip(benchmark::State& state) {
  for (auto _ : state) {
    sv::SoundSynth synth;
    synth.MakeAll();
    benchmark::DoNotOptimize(synth.GetClip("MenuMusic"));
  }
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

// One 60 Hz frame of mixing with `range(0)` spatial engine loops playing at different pitches.
void BM_MixOneFrame(benchmark::State& state) {
  sv::Log::SetStderrEnabled(false);
  sv::AudioDeviceSettings settings;
  settings.Headless = true;
  sv::AudioDevice device(settings);
  sv::AudioMixer mixer;
  auto engine = sv::SoundSynth::Make("EngineLoop");
  std::vector<std::unique_ptr<sv::AudioSource>> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto source = std::make_unique<sv::AudioSource>(engine);
    source->SetLoop(true);
    source->SetSpatial(true);
    // Rows of eight, 10 units apart: source 9 stands at x 10, z 10 with pitch 1.25, and source 10
    // starts the pitches again at 0.8.
    source->SetPosition(
        sv::Vector3(static_cast<float>(i % 8) * 10.0f, 0.0f, static_cast<float>(i / 8) * 10.0f));
    source->SetPitch(0.8f + 0.05f * static_cast<float>(i % 10));
    source->Play();
    sources.push_back(std::move(source));
  }
  const int frames = device.SampleRate() / 60;
  // Two floats per sample frame: at 48000 Hz, 800 frames need 1600.
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  for (auto _ : state) {
    device.RenderLoopback(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixOneFrame)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
