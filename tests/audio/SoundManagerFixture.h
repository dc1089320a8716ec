#pragma once
// A headless scene with the sound manager, a save-data manager and the real OpenAL loopback mixer.
// Sources get plain tones so levels and playback positions can be read back exactly.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestUtil.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"

namespace sv::soundtest {

using namespace audiotest;
using Sound = SoundManager::SoundList;
using Dir = SoundManager::Directions;

inline AudioDeviceSettings Headless() {
  AudioDeviceSettings settings;
  settings.Headless = true;
  settings.SampleRate = kRate;
  return settings;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    scene.AddSystem<AudioSystem>(device);
    scene.CreateGameObject("SaveData")->AddComponent<SaveDataManager>();
    scene.Frame(0.02f);  // the records are loaded (defaults)
    manager = scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    manager->MainAudioMixer = &mixer;
  }

  /// Gives `sound` a source of its own playing a tone (looped clips repeat without a seam at 440 Hz).
  AudioSourceComponent* AddSource(Sound sound, double seconds = 2.0, double hz = 440.0) {
    const auto index = static_cast<std::size_t>(sound);
    if (manager->SourceList.size() <= index) manager->SourceList.resize(index + 1);
    GameObject* holder = scene.CreateGameObject(std::string(SoundManager::SoundName(sound)));
    auto* component = holder->AddComponent<AudioSourceComponent>(SineClip(hz, seconds, 0.2f));
    component->Source().SetMixerGroup(&mixer);
    manager->SourceList[index] = component;
    return component;
  }
  AudioSource& Source(Sound sound) { return manager->SourceList[static_cast<std::size_t>(sound)]->Source(); }

  void Frames(int count, float seconds = 0.1f) {
    for (int i = 0; i < count; ++i) scene.Frame(seconds);
  }
  /// RMS of the next `seconds` of the mix (the first few milliseconds left out).
  double Level(double seconds = 0.1) { return Rms(Render(device, seconds).Mid(), 256); }
  float MixerValue(const char* parameter) const {
    float value = -1.0f;
    EXPECT_TRUE(mixer.GetFloat(parameter, value));
    return value;
  }

  std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent currentStore{*store};
  AudioDevice device{Headless()};
  AudioMixer mixer{"Main"};
  Scene scene;  // last, so every source goes before the mixer and the device
  SoundManager* manager = nullptr;
};

}  // namespace sv::soundtest
