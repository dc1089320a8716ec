// The camera manager starts the menu music and holds it while the player is in the city.

#include <gtest/gtest.h>

#include <memory>

#include "audio/SoundManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestUtil.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "player/CameraManager.h"

namespace sv {
namespace {

using CameraMode = CameraManager::CameraMode;

// Each test starts from a headless audio scene in which the MenuMusic slot of the sound manager
// holds a two-second sine tone. The camera manager is switched on last, and one frame is run, so
// the tests see what it did to the music by the end of that frame.
class CameraMusic : public ::testing::Test {
 protected:
  CameraMusic() {
    scene.AddSystem<AudioSystem>(device);
    scene.CreateGameObject("SaveData")->AddComponent<SaveDataManager>();
    sound = scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    sound->MainAudioMixer = &mixer;
    auto* music = scene.CreateGameObject("MenuMusic")
                      ->AddComponent<AudioSourceComponent>(audiotest::SineClip(440.0, 2.0, 0.2f));
    music->Source().SetMixerGroup(&mixer);
    // The list is indexed by SoundList value, so it must have its full size before the MenuMusic
    // slot is written; the other slots keep their default value.
    sound->SourceList.resize(SoundManager::SoundCount);
    sound->SourceList[static_cast<size_t>(SoundManager::SoundList::MenuMusic)] = music;

    GameObject* holder = scene.CreateGameObject("CameraManager");
    // The holder stays inactive until MainCamera is assigned, so the manager is never active
    // without its camera.
    holder->SetActive(false);
    cameras = holder->AddComponent<CameraManager>();
    cameras->MainCamera = scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
    holder->SetActive(true);
    scene.Frame(0.02f);
  }

  AudioSource& Music() {
    return sound->SourceList[static_cast<size_t>(SoundManager::SoundList::MenuMusic)]->Source();
  }

  static AudioDeviceSettings Headless() {
    AudioDeviceSettings settings;
    settings.Headless = true;
    settings.SampleRate = audiotest::kRate;
    return settings;
  }

  // Members are destroyed in reverse order, so the scene goes first, while the mixer, device and
  // prefs store it was built with still exist.
  std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent currentStore{*store};
  AudioDevice device{Headless()};
  AudioMixer mixer{"Main"};
  Scene scene;
  SoundManager* sound = nullptr;
  CameraManager* cameras = nullptr;
};

TEST_F(CameraMusic, StartsLoopedAtTheStart) {
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_TRUE(Music().Loop());
}

TEST_F(CameraMusic, PausesInTheCityAndResumesOnTheMenu) {
  struct Step {
    CameraMode mode;
    bool paused;
  };
  // Cutscene appears twice with opposite results because it keeps the state it finds: paused after
  // IngameWalking, playing after Menu.
  const Step steps[] = {{CameraMode::IngameDriving, true}, {CameraMode::Menu, false},
                        {CameraMode::IngameWalking, true}, {CameraMode::Cutscene, true},
                        {CameraMode::Menu, false},         {CameraMode::Cutscene, false}};
  for (const Step& s : steps) {
    cameras->SetCameraMode(s.mode);
    scene.Frame(0.02f);
    EXPECT_EQ(Music().IsPaused(), s.paused) << static_cast<int>(s.mode);
    // A paused source does not count as playing, so the two flags must be opposites.
    EXPECT_EQ(Music().IsPlaying(), !s.paused) << static_cast<int>(s.mode);
  }
}

}  // namespace
}  // namespace sv
