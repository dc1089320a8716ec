#pragma once
// What each benchmark's game stands on: preferences in memory, scripted input, silent sound and, for a
// drawn run, a headless renderer, put on the scene as the executable puts them. Declare the scene after
// this base (as a member of the derived game), so it goes before the devices it uses.

#include <filesystem>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "world/WorldBuilder.h"

namespace sv {

struct BenchGameBase {
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput input;
  AudioDevice audio{Silent()};
  AudioMixer mixer;
  SoundSynth synth;
  std::unique_ptr<RenderDevice> device;

  BenchGameBase() {
    Log::SetStderrEnabled(false);
    Input::SetCurrent(&input);
  }
  ~BenchGameBase() {
    Input::SetCurrent(nullptr);
    Log::SetStderrEnabled(true);
  }
  BenchGameBase(const BenchGameBase&) = delete;
  BenchGameBase& operator=(const BenchGameBase&) = delete;

  /// The systems on `scene` (with `draw`, a renderer of `width`×`height`, or the device's own size when
  /// 0), then the game from `content`. False when it could not be built, or a drawn run has no renderer.
  bool Build(Scene& scene, bool draw, const std::filesystem::path& content = DefaultContentDirectory(),
             int width = 0, int height = 0) {
    scene.AddSystem<InputPollSystem>();
    scene.AddSystem<AudioSystem>(audio);
    if (draw) {
      RenderDevice::Settings settings;
      settings.headless = true;
      if (width > 0) settings.width = width;
      if (height > 0) settings.height = height;
      device = RenderDevice::Create(settings);
      if (!device) return false;
      scene.AddSystem<Renderer>(*device, scene);  // presenting finishes the frame's GL work
    }
    return BuildGame(scene, content, GameServices{&mixer, &synth}).has_value();
  }

 private:
  static AudioDeviceSettings Silent() {
    AudioDeviceSettings settings;
    settings.Headless = true;
    return settings;
  }
};

}  // namespace sv
