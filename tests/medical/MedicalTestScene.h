#pragma once
// A headless scene for the mini-games and the monitor: the real widget toolkit (a 1280 x 720 root,
// an event system fed by a scripted pointer, so the mouse path is the one a finger takes), the sound
// manager and a save-data manager on the OpenAL loopback device, a QTEManager with the four panels
// built by their builders, and a stand-in for the game flow that hands the manager scripted keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "medical/BreakingComponent.h"
#include "medical/BreatheComponent.h"
#include "medical/HeartComponent.h"
#include "medical/QTEManager.h"
#include "medical/QTEPanels.h"
#include "medical/SlidingComponent.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace sv::test {

/// Does what the game flow does each frame: hands the QTE manager the keys of this frame. Runs at
/// the default order, before the mini-games.
class ScriptedQTEKeys : public Behaviour {
 public:
  QTEInputs next;
  /// Down this frame, up the next: one tap.
  void PressConfirm() {
    next.ConfirmDown = true;
    next.ConfirmHeld = true;
  }
  void ReleaseConfirm() {
    next.ConfirmHeld = false;
    next.ConfirmUp = true;
  }

 protected:
  void Update() override {
    if (QTEManager::Instance) QTEManager::Instance->SetInputs(next);
    next.ConfirmDown = false;
    next.ConfirmUp = false;
  }
};

inline AudioDeviceSettings HeadlessAudio() {
  AudioDeviceSettings settings;
  settings.Headless = true;
  return settings;
}

struct MedicalTestScene {
  static constexpr float Dt = 0.02f;

  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  AudioDevice device{HeadlessAudio()};
  AudioMixer mixer{"Main"};
  SoundSynth synth;
  Scene scene;  // after the mixer and the device, so every source goes first
  GameObject* rootObject = scene.CreateGameObject("UIRoot");
  UIRoot* root = rootObject->AddComponent<UIRoot>();
  UIEventSystem* events = rootObject->AddComponent<UIEventSystem>();
  ScriptedPointer& pointer = events->AddSource<ScriptedPointer>();
  SaveDataManager* save = nullptr;
  SoundManager* sounds = nullptr;
  QTEManager* manager = nullptr;
  ScriptedQTEKeys* keys = nullptr;

  MedicalTestScene() {
    scene.AddSystem<AudioSystem>(device);
    GameObject* managers = scene.CreateGameObject("Managers");
    save = managers->AddComponent<SaveDataManager>();
    sounds = managers->AddComponent<SoundManager>();
    sounds->MainAudioMixer = &mixer;
    for (SoundManager::SoundList sound :
         {SoundManager::SoundList::NotificationBeep, SoundManager::SoundList::AudioFeedback}) {
      const auto index = static_cast<size_t>(sound);
      if (sounds->SourceList.size() <= index) sounds->SourceList.resize(index + 1);
      const std::string name(SoundManager::SoundName(sound));
      auto* source = scene.CreateGameObject(name, &managers->GetTransform())
                         ->AddComponent<AudioSourceComponent>(synth.GetClip(name));
      source->Source().SetMixerGroup(&mixer);
      sounds->SourceList[index] = source;
    }
    manager = managers->AddComponent<QTEManager>();
    keys = managers->AddComponent<ScriptedQTEKeys>();
    QTEPanels::BuildAll(*rootObject, *manager);
    scene.Frame(Dt);  // the records are loaded (defaults)
  }

  template <class T>
  T* Game(const char* name) const {
    for (const Ref<QTEComponent>& qte : manager->QTEs)
      if (qte && qte->GetGameObject().Name() == name) return dynamic_cast<T*>(qte.Get());
    return nullptr;
  }
  BreatheComponent* Breathe() const { return Game<BreatheComponent>(QTEPanels::BreatheName); }
  HeartComponent* Heart() const { return Game<HeartComponent>(QTEPanels::HeartName); }
  SlidingComponent* Sliding() const { return Game<SlidingComponent>(QTEPanels::SlidingName); }
  BreakingComponent* Breaking() const { return Game<BreakingComponent>("Break"); }

  /// Where a widget's centre is on the screen, in the pointer's pixels.
  Vector2 Px(const Component& widget) const {
    return root->RootToScreen(widget.GetGameObject().GetComponent<UIWidget>()->RootRect().Center());
  }
  bool SoundPlaying(SoundManager::SoundList sound) const {
    return sounds->SourceList[static_cast<size_t>(sound)]->Source().IsPlaying();
  }
  void StopSound(SoundManager::SoundList sound) { sounds->StopSound(sound); }

  void Frames(int count, float dt = Dt) {
    for (int i = 0; i < count; ++i) scene.Frame(dt);
  }
  /// Steps frames until `done` holds or `seconds` pass; false on the time-out.
  template <class F>
  bool FramesUntil(F done, float seconds) {
    for (float t = 0.0f; t < seconds; t += Dt) {
      if (done()) return true;
      scene.Frame(Dt);
    }
    return done();
  }
};

}  // namespace sv::test
