#pragma once
// The engine services a running game needs beside its scene: the preferences store, the input
// device and the audio device. Made once at start-up and installed as the process's current ones.

#include <memory>

#include "app/AppOptions.h"

namespace sv {

class AudioDevice;
class BufferedInput;
class DeviceChangeListener;
class PrefsStore;
class Scene;

class EngineServices {
 public:
  /// Headless runs read a scripted input device (so runs repeat) and mix audio into memory. A replay
  /// reads the replay device; recorded, replayed and autopilot runs keep their settings in memory, so
  /// a replay starts from the same settings the recording did and the player's progress is untouched.
  explicit EngineServices(const AppOptions& options);
  ~EngineServices();
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  /// Adds the per-frame hooks of these services to `scene`.
  void Attach(Scene& scene);

  PrefsStore& Prefs() { return *prefs; }
  BufferedInput& Input() { return *input; }
  /// Tells `listener` of every change the input device takes (nullptr: nobody).
  void Listen(DeviceChangeListener* listener);
  AudioDevice& Audio() { return *audio; }

 private:
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<BufferedInput> input;
  std::unique_ptr<AudioDevice> audio;
};

}  // namespace sv
