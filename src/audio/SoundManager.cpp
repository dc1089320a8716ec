/*
 * Turns calls made by sound name into work on a fixed set of audio sources, one per table index. A
 * call resolves its SoundList value through SourceOf, drops out if no source is there, and
 * otherwise sets up the source and plays, stops or adjusts it. Fades run as routines, one per
 * sound, and share WantedFadeDirection with the other calls: playing or stopping a sound writes
 * None there, and the routine sees this and ends without touching the volume again. Muting works
 * apart from the single sources, on the mixer's master volume, where tempMuted decides whether a
 * settings refresh may get through.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <string>

#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sv {
namespace {

// Position in this list is the SoundList value, so the two must be reordered together. A name
// added without raising SoundCount fails to compile, but a raised count without a name leaves an
// empty one at the end.
constexpr std::array<std::string_view, SoundManager::SoundCount> kNames = {
    "WaterSplash",      "SirenStinger",   "SirenWail",        "SirenYelp",        "NotificationBeep",
    "MenuMusic",        "EnterVehicle",   "ExitVehicle",      "Radio_AcceptJob1", "Radio_AcceptJob2",
    "Radio_OnScene1",   "Radio_OnScene2", "Radio_PromptJob1", "Radio_PromptJob2", "Radio_PromptJob3",
    "Radio_PromptJob4", "Radio_Random1",  "Radio_Random2",    "Bandage",          "Defibrillator",
    "Syringe",          "AudioFeedback",  "CloseDoor",
};

// An enum class can hold numbers it has no name for, so the index is checked before it reaches an
// array: 22 passes, while 23 and -1 do not.
bool InTable(SoundManager::SoundList sound) {
  const int index = static_cast<int>(sound);
  return index >= 0 && static_cast<std::size_t>(index) < SoundManager::SoundCount;
}

}  // namespace

SoundManager* SoundManager::Instance = nullptr;

// The view points at a string literal, so callers may keep it. A value outside the table gives an
// empty view.
std::string_view SoundManager::SoundName(SoundList sound) {
  return InTable(sound) ? kNames[static_cast<std::size_t>(sound)] : std::string_view{};
}

std::array<SoundManager::SoundList, SoundManager::SoundCount> SoundManager::AllSounds() {
  std::array<SoundList, SoundCount> all{};
  for (std::size_t i = 0; i < SoundCount; ++i) all[i] = static_cast<SoundList>(i);
  return all;
}

void SoundManager::Awake() { Instance = this; }

void SoundManager::Start() {
  if (MainAudioMixer == nullptr) Log::Warning("sound: no main audio mixer; pitch and mute are not applied");
  UpdateSettings();
}

void SoundManager::Update() {
  // Slowed or stopped game time slows or holds every sound routed through the mixer.
  if (MainAudioMixer != nullptr) MainAudioMixer->SetFloat("MasterPitch", Time::TimeScale());
}

void SoundManager::OnDestroy() {
  // A later manager's Awake may already have taken over Instance; destroying the older one must
  // not clear the newer.
  if (Instance == this) Instance = nullptr;
}

void SoundManager::CreateSources(SoundSynth& synth) {
  SourceList.clear();
  for (SoundList sound : AllSounds()) {
    const std::string name(SoundName(sound));
    GameObject* holder = GetScene().CreateGameObject(name, &GetTransform());
    auto* component = holder->AddComponent<AudioSourceComponent>(synth.GetClip(name));
    // The mixer pointer is read here once per source, so MainAudioMixer has to be set before this
    // call.
    component->Source().SetMixerGroup(MainAudioMixer);
    // Appending in AllSounds order is what makes the list index equal the SoundList value that
    // SourceOf looks up.
    SourceList.emplace_back(component);
  }
}

// Gives nullptr for a value outside the table, for a list too short to reach it and for an empty
// entry, so callers need just one test.
AudioSourceComponent* SoundManager::SourceOf(SoundList sound) const {
  if (!InTable(sound)) return nullptr;
  const auto index = static_cast<std::size_t>(sound);
  return index < SourceList.size() ? SourceList[index].Get() : nullptr;
}

// Callers that dereference the result without a test rely on SourceOf having turned away values
// outside the table first.
SoundManager::Directions* SoundManager::WantedDirectionOf(SoundList sound) {
  return InTable(sound) ? &WantedFadeDirection[static_cast<std::size_t>(sound)] : nullptr;
}

void SoundManager::PlaySound(SoundList RequestedSound, float Pitch, float Volume, bool Loop) {
  AudioSourceComponent* component = SourceOf(RequestedSound);
  if (component == nullptr) return;
  // The same source serves both overloads, so an earlier positional play may have left it spatial.
  component->Source().SetSpatial(false);
  *WantedDirectionOf(RequestedSound) = Directions::None;
  Restart(*component, Pitch, Volume, Loop);
}

void SoundManager::PlaySound(SoundList RequestedSound, const Vector3& Position, float Pitch, float Volume,
                             bool Loop) {
  AudioSourceComponent* component = SourceOf(RequestedSound);
  if (component == nullptr) return;
  // The source follows its object, so the object is what moves.
  component->GetTransform().SetPosition(Position);
  // Comes after the move and before the Play in Restart, so that the sound starts from the new
  // place.
  component->FollowTransform();
  component->Source().SetSpatial(true);
  *WantedDirectionOf(RequestedSound) = Directions::None;
  Restart(*component, Pitch, Volume, Loop);
}

// Leaves the wanted direction alone, so a fade under way goes on stepping the volume during the
// pause.
void SoundManager::PauseSound(SoundList RequestedSound) {
  if (AudioSourceComponent* component = SourceOf(RequestedSound)) component->Source().Pause();
}

void SoundManager::UnPauseSound(SoundList RequestedSound) {
  if (AudioSourceComponent* component = SourceOf(RequestedSound)) component->Source().UnPause();
}

void SoundManager::StopSound(SoundList RequestedSound) {
  AudioSourceComponent* component = SourceOf(RequestedSound);
  if (component == nullptr) return;
  *WantedDirectionOf(RequestedSound) = Directions::None;
  component->Source().Stop();
}

// Does not end a fade: Fade itself calls this for its steps, and a running fade overwrites the
// volume set here at its next one.
void SoundManager::AdjustSound(SoundList RequestedSound, float Pitch, float Volume) {
  AudioSourceComponent* component = SourceOf(RequestedSound);
  if (component == nullptr) return;
  component->Source().SetPitch(Pitch);
  component->Source().SetVolume(Volume);
}

void SoundManager::AdjustSound(SoundList RequestedSound, float Pitch, float Volume, bool Loop) {
  AudioSourceComponent* component = SourceOf(RequestedSound);
  if (component == nullptr) return;
  component->Source().SetLoop(Loop);
  AdjustSound(RequestedSound, Pitch, Volume);
}

void SoundManager::FadeOutAudio(SoundList RequestedSound, bool StopWhenDone) {
  AudioSourceComponent* component = SourceOf(RequestedSound);
  if (component == nullptr || !component->Source().IsPlaying()) return;
  StartFade(RequestedSound, Directions::Out, StopWhenDone);
}

void SoundManager::FadeInAudio(SoundList RequestedSound, float Pitch, float /*Volume*/, bool Loop) {
  AudioSourceComponent* component = SourceOf(RequestedSound);
  if (component == nullptr) return;
  // A silent sound starts from 0; one already playing is not restarted and rises from the volume
  // it has now.
  if (!component->Source().IsPlaying()) PlaySound(RequestedSound, Pitch, 0.0f, Loop);
  StartFade(RequestedSound, Directions::In, false);
}

SoundManager::Directions SoundManager::GetWantedFadeDirection(SoundList RequestedSound) const {
  return InTable(RequestedSound) ? WantedFadeDirection[static_cast<std::size_t>(RequestedSound)]
                                 : Directions::None;
}

void SoundManager::StartFade(SoundList sound, Directions direction, bool stopWhenDone) {
  // One fade per sound: a new one takes over from the volume the last one reached.
  const std::string name = "Fade_" + std::string(SoundName(sound));
  // The direction check in Fade cannot tell two fades of the same direction apart. Without this
  // stop the older routine would go on with its own volume and its own stopWhenDone.
  StopRoutine(name);
  StartRoutine(name, Fade(sound, direction, stopWhenDone));
}

// The routine outlives the StartFade call, so its parameters are taken by value.
Routine SoundManager::Fade(SoundList sound, Directions direction, bool stopWhenDone) {
  *WantedDirectionOf(sound) = direction;
  AudioSourceComponent* component = SourceOf(sound);
  float volume = component != nullptr ? component->Source().Volume() : 0.0f;
  const float sign = direction == Directions::Out ? -1.0f : 1.0f;
  // A play, a stop or an opposite fade changes the wanted direction, which ends this loop.
  while ((direction == Directions::Out ? volume > 0.0f : volume < 1.0f) &&
         *WantedDirectionOf(sound) == direction) {
    // At 60 frames a second a step is 0.3 / 60 = 0.005. The clamp makes the last step land exactly
    // on 0 or 1, which ends the loop.
    volume = std::clamp(volume + sign * FadeSpeed * Time::UnscaledDeltaTime(), 0.0f, 1.0f);
    AdjustSound(sound, 1.0f, volume);
    co_await WaitForNextFrame();
  }
  // Still wanting the same direction means the fade ran to its end. An interrupted one must
  // neither stop the sound nor wipe the direction set by whoever took over.
  if (*WantedDirectionOf(sound) == direction) {
    if (stopWhenDone) StopSound(sound);
    *WantedDirectionOf(sound) = Directions::None;
  }
}

// Without a save manager the answer is the default of a fresh SettingsStore.
bool SoundManager::SoundEnabledInSettings() const {
  return SaveDataManager::Instance != nullptr ? SaveDataManager::Instance->PlayerSettings.SoundEnabled
                                              : SettingsStore{}.SoundEnabled;
}

void SoundManager::SetMasterVolume(float decibels) {
  if (MainAudioMixer != nullptr) MainAudioMixer->SetFloat("MasterVolume", decibels);
}

void SoundManager::TempMuteSound() {
  // The flag is kept even when there is no mixer to mute, and it holds UpdateSettings back until
  // TempUnmuteSound.
  tempMuted = true;
  SetMasterVolume(MutedVolumeDb);
}

void SoundManager::TempUnmuteSound() {
  tempMuted = false;
  // Sound switched off in the settings stays off after a pause.
  SetMasterVolume(SoundEnabledInSettings() ? FullVolumeDb : MutedVolumeDb);
}

void SoundManager::UpdateSettings() {
  // A settings refresh during the pause must not cut through its mute; the unmute applies it.
  if (tempMuted) return;
  SetMasterVolume(SoundEnabledInSettings() ? FullVolumeDb : MutedVolumeDb);
}

void SoundManager::Restart(AudioSourceComponent& component, float pitch, float volume, bool loop) {
  AudioSource& audio = component.Source();
  // The settings go in before Play, so the sound does not begin with those of its previous use.
  audio.SetLoop(loop);
  audio.SetPitch(pitch);
  audio.SetVolume(volume);
  audio.Play();  // from the beginning: a playing sound restarts rather than overlapping itself
}

// Works on the component directly and leaves WantedFadeDirection alone, so it does not end a fade
// the way the table overloads do.
void SoundManager::PlaySound(AudioSourceComponent* source, float Pitch, float Volume, bool Loop) {
  if (source == nullptr) return;
  source->SetEnabled(true);
  Restart(*source, Pitch, Volume, Loop);
}

void SoundManager::StopSound(AudioSourceComponent* source) {
  if (source == nullptr) return;
  source->Source().Stop();
  source->SetEnabled(false);
}

}  // namespace sv
