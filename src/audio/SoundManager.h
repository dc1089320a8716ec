#pragma once
// Plays the game's one-shot and looping sound effects and the menu music by name. Every sound is one
// audio source in the scene, listed in SourceList at the index of its SoundList value. The manager
// also ties the pitch of all game audio to the time scale (a paused game holds every sound still) and
// carries the temporary mute of the pause. Vehicle engines and sirens have sources of their own.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace sv {

class AudioMixer;
class AudioSourceComponent;
class SoundSynth;

class SoundManager : public Behaviour {
 public:
  /// The sound table: each value is the index of its source in SourceList.
  enum class SoundList : int {
    WaterSplash = 0,
    SirenStinger = 1,
    SirenWail = 2,
    SirenYelp = 3,
    NotificationBeep = 4,
    MenuMusic = 5,
    EnterVehicle = 6,
    ExitVehicle = 7,
    Radio_AcceptJob1 = 8,
    Radio_AcceptJob2 = 9,
    Radio_OnScene1 = 10,
    Radio_OnScene2 = 11,
    Radio_PromptJob1 = 12,
    Radio_PromptJob2 = 13,
    Radio_PromptJob3 = 14,
    Radio_PromptJob4 = 15,
    Radio_Random1 = 16,
    Radio_Random2 = 17,
    Bandage = 18,
    Defibrillator = 19,
    Syringe = 20,
    AudioFeedback = 21,
    CloseDoor = 22,
  };
  static constexpr std::size_t SoundCount = 23;

  /// The fade a sound is meant to be doing.
  enum class Directions : int { In = 0, Out = 1, None = 2 };

  /// Volume change of a fade, per second of real time (a full fade takes about 3.3 s).
  static constexpr float FadeSpeed = 0.3f;
  /// "MasterVolume" levels in decibels.
  static constexpr float MutedVolumeDb = -80.0f;
  static constexpr float FullVolumeDb = 0.0f;

  /// The newest manager (a later one replaces an earlier one); cleared when that one is destroyed.
  static SoundManager* Instance;

  /// Exposes "MasterPitch" and "MasterVolume" (dB); sources should be routed through it (scene).
  /// Without one, pitch and mute are not applied (said once in the log at Start).
  AudioMixer* MainAudioMixer = nullptr;
  /// One source per SoundList value, in that order. An entry may be empty, and a list shorter than
  /// the table leaves the missing sounds empty; empty entries make every call a no-op (scene).
  std::vector<Ref<AudioSourceComponent>> SourceList;

  /// The table name of a sound ("WaterSplash" …), also the name of its synthesised clip.
  static std::string_view SoundName(SoundList sound);
  /// All sounds in table order.
  static std::array<SoundList, SoundCount> AllSounds();

  /// Fills SourceList with one child object per table entry, named after it, each holding the
  /// synthesised clip of that name and routed through MainAudioMixer (set it first). Any previous
  /// list is replaced. Call once while building the scene.
  void CreateSources(SoundSynth& synth);

  /// Restarts the sound from its beginning as plain (non-positional) sound. Ends a running fade.
  /// Pitch: playback-rate factor (1 normal); Volume 0..1.
  void PlaySound(SoundList RequestedSound, float Pitch, float Volume, bool Loop);
  /// As above, but first moves the source to `Position` (world, metres) and plays it there in 3D.
  void PlaySound(SoundList RequestedSound, const Vector3& Position, float Pitch, float Volume, bool Loop);
  /// Suspends the sound keeping its place; UnPauseSound continues from there.
  void PauseSound(SoundList RequestedSound);
  void UnPauseSound(SoundList RequestedSound);
  /// Stops and rewinds the sound; ends a running fade.
  void StopSound(SoundList RequestedSound);
  /// Changes pitch and volume (and looping, in the second form) without restarting.
  void AdjustSound(SoundList RequestedSound, float Pitch, float Volume);
  void AdjustSound(SoundList RequestedSound, float Pitch, float Volume, bool Loop);

  /// Fades a playing sound to silence over real time (it goes on while the game is paused), then
  /// stops it if `StopWhenDone`. Does nothing for a sound that is not playing.
  void FadeOutAudio(SoundList RequestedSound, bool StopWhenDone);
  /// Starts the sound at volume 0 if it is not playing (with `Pitch` and `Loop`) and fades it up to
  /// full volume. `Volume` is not used: a fade in always ends at 1.
  void FadeInAudio(SoundList RequestedSound, float Pitch, float Volume, bool Loop);
  /// The fade the sound is doing: In, Out, or None once it has ended or was interrupted.
  Directions GetWantedFadeDirection(SoundList RequestedSound) const;

  /// The pause's mute: "MasterVolume" to silence.
  void TempMuteSound();
  /// Ends the pause's mute: back to the level the settings ask for (full, unless sound is off).
  void TempUnmuteSound();
  /// Applies the settings record's SoundEnabled: full volume when true, silence when false (a
  /// temporary mute in force stays until TempUnmuteSound). Called at Start.
  void UpdateSettings();
  bool IsTempMuted() const { return tempMuted; }

  /// Enables `source` and restarts it with these settings (for sources outside the table).
  void PlaySound(AudioSourceComponent* source, float Pitch, float Volume, bool Loop);
  /// Stops `source` and disables it.
  void StopSound(AudioSourceComponent* source);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  AudioSourceComponent* SourceOf(SoundList sound) const;
  /// nullptr for a value outside the table.
  Directions* WantedDirectionOf(SoundList sound);
  static void Restart(AudioSourceComponent& component, float pitch, float volume, bool loop);
  bool SoundEnabledInSettings() const;
  void SetMasterVolume(float decibels);
  void StartFade(SoundList sound, Directions direction, bool stopWhenDone);
  Routine Fade(SoundList sound, Directions direction, bool stopWhenDone);

  std::vector<Directions> WantedFadeDirection = std::vector<Directions>(SoundCount, Directions::None);
  bool tempMuted = false;
};

}  // namespace sv
