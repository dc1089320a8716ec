#pragma once
// A sound emitter: plays one clip (optionally looped) at a pitch and volume, in 3D at a world
// position or as plain 2D sound, plus overlapping one-shots. It works through the open AudioDevice;
// with no device it keeps its settings but nothing plays.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

class AudioClip;
class AudioMixer;
class AudioSource;
namespace audio_internal {
void ReleaseSource(AudioSource& source);
}

class AudioSource {
 public:
  AudioSource();
  explicit AudioSource(std::shared_ptr<const AudioClip> clip);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  /// Sources alive in the process now (a long run's leak check). Main thread only.
  static int LiveCount();
  AudioSource& operator=(const AudioSource&) = delete;

  /// The clip Play() starts. Changing it stops the current playback.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return clip; }

  /// Playback-rate factor, 1 normal; negative values are taken as 0 (held still and silent).
  void SetPitch(float value);
  float Pitch() const { return pitch; }
  /// 0..1 (clamped).
  void SetVolume(float value);
  float Volume() const { return volume; }
  void SetLoop(bool value);
  bool Loop() const { return loop; }

  /// World position in metres; heard from there when the source is spatial.
  void SetPosition(const Vector3& value);
  Vector3 Position() const { return position; }
  /// Spatial (3D: panned and attenuated from Position) or not (2D: centred, full level). Default 2D.
  /// Only mono clips are placed in 3D; a stereo clip always plays as it is.
  void SetSpatial(bool value);
  bool IsSpatial() const { return spatial; }
  /// Distances in metres: full level up to `minDistance`, inverse fall-off beyond, no further fall
  /// beyond `maxDistance`. Defaults 1 and 500.
  void SetDistanceRange(float minDistance, float maxDistance);

  /// Mixer this source is routed through; nullptr means the default mixer (AudioMixer::Default()).
  void SetMixerGroup(AudioMixer* mixer);
  AudioMixer* MixerGroup() const { return mixerGroup; }

  /// A disabled source is stopped and refuses to play. Enabled by default.
  void SetEnabled(bool value);
  bool Enabled() const { return enabled; }

  /// Starts the clip from the beginning (a playing source restarts; it never overlaps itself).
  void Play();
  /// Plays `clip` once over whatever this source is doing, at Volume() × `volumeScale`.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  /// Suspends playback keeping the position; UnPause continues from there.
  void Pause();
  void UnPause();
  /// Stops and rewinds, one-shots included.
  void Stop();

  /// True from Play until Stop, Pause or the end of a clip that does not loop. A source held by
  /// pitch 0 still counts as playing. One-shots do not count.
  bool IsPlaying() const;
  /// Paused by Pause() (not by pitch 0).
  bool IsPaused() const { return state == State::Paused; }

  /// Playback position in seconds within the clip (0 when stopped). Setting it seeks a playing or
  /// paused source (clamped to the clip); a stopped source ignores it, as Play always starts at 0.
  float Time() const;
  void SetTime(float seconds);

 private:
  friend class AudioMixer;
  friend void audio_internal::ReleaseSource(AudioSource& source);

  enum class State { Stopped, Playing, Paused };
  /// What an OpenAL source was last given, so only changes are pushed: every call takes the
  /// context's lock, and the game sets most properties every frame to the values they already have.
  struct Pushed {
    float gain = -1.0f;
    float pitch = -1.0f;
    int relative = -1;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool hasPosition = false;
    float referenceDistance = -1.0f;
    float maxDistance = -1.0f;
    int looping = -1;
  };
  struct Voice {
    unsigned int handle = 0;
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1.0f;
    bool active = false;  // a one-shot that has not finished
    Pushed pushed;
  };

  /// Makes the OpenAL source of the main voice if there is a device and it has none yet.
  bool EnsureMain();
  /// Pushes gain, pitch, position and distances to one voice where they changed.
  void PushParameters(Voice& voice) const;
  /// Pushes every voice's parameters (and the main voice's loop flag) where they changed.
  void PushAll();
  /// PushAll, then holds or releases every voice for pitch 0 and resumes finished one-shots' slots.
  void Apply();
  float EffectivePitch() const;
  bool IsHeld() const;
  void RefreshState() const;
  void ReleaseAll();
  void PauseShots();
  void ResumeShots();

  std::shared_ptr<const AudioClip> clip;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  Vector3 position;
  bool spatial = false;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioMixer* mixerGroup = nullptr;
  bool enabled = true;
  bool warnedDisabled = false;
  mutable State state = State::Stopped;
  Voice main;
  std::vector<Voice> oneShots;
  bool shotsPaused = false;
  std::size_t nextSteal = 0;
};

}  // namespace sv
