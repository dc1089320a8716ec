/*
 * Chooses the preferences store, input device and audio device from the options, and installs the
 * first two as the process's current ones. The current ones are set from raw pointers, so this
 * object has to outlive whatever reads them. Attach then adds the polling and audio systems to a
 * scene.
 */
#include "app/EngineServices.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ReplayInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/prefs/PrefsStore.h"

namespace sv {

EngineServices::EngineServices(const AppOptions& options) {
  // The autopilot's play is not the player's progress either.
  const bool repeatable = !options.record.empty() || !options.replay.empty() || options.autoplay;
  prefs = repeatable ? PrefsStore::InMemory()
                     : PrefsStore::Open(options.dataDir.empty() ? DefaultDataDirectory() : options.dataDir);
  PrefsStore::SetCurrent(prefs.get());
  // Replay is tested before headless, so a headless replay still gets the ReplayInput that
  // RunSession looks for.
  if (!options.replay.empty()) {
    input = std::make_unique<ReplayInput>();
  } else if (options.headless) {
    input = std::make_unique<ScriptedInput>();
  } else {
    input = std::make_unique<SdlInput>();
  }
  Input::SetCurrent(input.get());
  AudioDeviceSettings audioSettings;
  audioSettings.Headless = options.headless;
  audio = std::make_unique<AudioDevice>(audioSettings);
}

EngineServices::~EngineServices() {
  // The destructor body runs before the members are destroyed, so the current pointers are cleared
  // while the device and store still exist.
  Input::SetCurrent(nullptr);
  PrefsStore::SetCurrent(nullptr);
}

void EngineServices::Listen(DeviceChangeListener* listener) { input->SetListener(listener); }

void EngineServices::Attach(Scene& scene) {
  scene.AddSystem<InputPollSystem>();
  scene.AddSystem<AudioSystem>(*audio);
}

}  // namespace sv
