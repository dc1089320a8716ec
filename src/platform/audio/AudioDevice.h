#pragma once
// The audio output: an OpenAL Soft device and context. At most one is open at a time; clips and
// sources reach it through AudioDevice::Current(). Headless runs (and machines with no sound card)
// use OpenAL's loopback device, so the real mixer still runs and its output can be read back.

#include <memory>
#include <string>

#include "platform/math/Vector3.h"

namespace sv {

struct AudioDeviceSettings {
  /// Skip the sound card and mix into memory (tests, --headless).
  bool Headless = false;
  /// Output device to open; empty for the system default. Ignored when headless.
  std::string DeviceName;
  /// Mixing rate in Hz of the loopback device (a real device picks its own).
  int SampleRate = 44100;
};

class AudioDevice {
 public:
  /// Opens the device. Without a usable output device it falls back to the loopback device and logs
  /// that the game plays silently (once per run). Must not be called while another device is open.
  explicit AudioDevice(const AudioDeviceSettings& settings = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The open device, or nullptr.
  static AudioDevice* Current();

  /// True when output goes to memory rather than to a speaker (headless or no device found).
  bool IsLoopback() const;
  /// True when mixing works at all (false only if even the loopback device failed to open).
  bool IsOpen() const;
  /// Mixing rate in Hz.
  int SampleRate() const;

  /// Loopback only: mixes `frames` frames of interleaved stereo floats into `out` (2 × frames values),
  /// advancing every playing source by frames / SampleRate() seconds. On a speaker device it writes
  /// silence and advances nothing.
  void RenderLoopback(float* out, int frames);
  /// Call once per frame with the real frame time in seconds: a loopback device that nobody reads
  /// mixes that much audio and drops it, so playback keeps pace with the game (clips end, offsets
  /// move). A speaker device mixes on its own and ignores this.
  void Advance(float seconds);

  /// Listener pose in world space (metres); `forward` and `up` need not be normalised. Only a changed
  /// pose reaches OpenAL.
  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up);

  /// Between BeginUpdates and EndUpdates, source and listener changes are held back and handed to the
  /// mixer at once (alcSuspendContext / alcProcessContext), so a frame's moves cost the mixer one
  /// update. Main thread; pairs do not nest. Playback starts and stops are not held back.
  void BeginUpdates();
  void EndUpdates();
  Vector3 ListenerPosition() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace sv
