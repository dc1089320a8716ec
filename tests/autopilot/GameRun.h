#pragma once
// The whole game built from the shipped content on a given input device, headless: a real mixer into
// memory, real Bullet, in-memory settings. Each run starts from the same seed, as a recorded run does.

#include <memory>

#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "world/WorldBuilder.h"

namespace sv::test {

class GameRun {
 public:
  GameRun(InputDevice& input, uint64_t seed) : prefs(PrefsStore::InMemory()), usePrefs(*prefs) {
    Random::InitState(seed);
    Input::SetCurrent(&input);
    AudioDeviceSettings settings;
    settings.Headless = true;
    audio = std::make_unique<AudioDevice>(settings);
    scene = std::make_unique<Scene>();
    scene->AddSystem<InputPollSystem>();
    scene->AddSystem<AudioSystem>(*audio);
    built = BuildGame(*scene, DefaultContentDirectory(), GameServices{&mixer, &synth}).has_value();
  }
  ~GameRun() {
    scene.reset();
    Input::SetCurrent(nullptr);
  }

  bool Built() const { return built; }
  Scene& GetScene() { return *scene; }

 private:
  std::unique_ptr<PrefsStore> prefs;
  PrefsStore::ScopedCurrent usePrefs;
  std::unique_ptr<AudioDevice> audio;
  AudioMixer mixer;
  SoundSynth synth;
  std::unique_ptr<Scene> scene;
  bool built = false;
};

}  // namespace sv::test
