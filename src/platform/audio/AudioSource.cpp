/*
 * Plays one main clip plus a limited number of overlapping one-shots through OpenAL sources made
 * on first need, sharing this object's volume, pitch, position and mixer. PushAll sends OpenAL the
 * settings that differ from those last sent; Apply does that and then starts or pauses voices to
 * match `state`, `shotsPaused` and the held pitch. OpenAL ends a clip by itself, which
 * RefreshState notices at the next query. Without an open device settings are still stored, but
 * nothing sounds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

// Below this playback rate a source is held paused: OpenAL at pitch 0 still outputs a small constant.
constexpr float kHeldPitch = 1e-4f;
// Limit per AudioSource; once it is reached with every voice busy, PlayOneShot cuts one off.
constexpr std::size_t kMaxOneShots = 8;

bool DeviceOpen() {
  const AudioDevice* device = AudioDevice::Current();
  return device != nullptr && device->IsOpen();
}

// Handle 0, a voice not made yet, reads as stopped.
ALint AlState(ALuint handle) {
  ALint value = AL_STOPPED;
  if (handle != 0) alGetSourcei(handle, AL_SOURCE_STATE, &value);
  return value;
}

ALuint MakeSource() {
  // Shared by every AudioSource, so running out of sources is logged once per run.
  static bool warned = false;
  ALuint handle = 0;
  alGenSources(1, &handle);
  if (alGetError() != AL_NO_ERROR) {
    if (!warned) Log::Warning("audio: no free OpenAL source; some sounds stay silent");
    warned = true;
    return 0;
  }
  // Settings that never change for a source.
  alSourcef(handle, AL_MAX_GAIN, 10.0f);
  alSourcef(handle, AL_ROLLOFF_FACTOR, 1.0f);
  return handle;
}

// `pushed` mirrors what this one handle was last sent. Setting the property elsewhere without
// updating it would make a later push be skipped wrongly.
void PushFloat(ALuint handle, ALenum property, float value, float& pushed) {
  if (value == pushed) return;
  alSourcef(handle, property, value);
  pushed = value;
}

void PushInt(ALuint handle, ALenum property, int value, int& pushed) {
  if (value == pushed) return;
  alSourcei(handle, property, value);
  pushed = value;
}

}  // namespace

AudioSource::AudioSource() { audio_internal::Sources().push_back(this); }

AudioSource::AudioSource(std::shared_ptr<const AudioClip> clip) : AudioSource() {
  this->clip = std::move(clip);
}

AudioSource::~AudioSource() {
  ReleaseAll();
  auto& sources = audio_internal::Sources();
  sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
  if (value == clip) return;
  if (main.handle != 0) {
    // A buffer still attached to a source cannot be deleted, so it is detached before the old clip
    // is let go. No device check is needed: closing the device resets the handle to 0.
    alSourceStop(main.handle);
    alSourcei(main.handle, AL_BUFFER, 0);
  }
  // `main.clip` is the clip whose buffer is attached, `clip` the one chosen; they differ until
  // Play attaches the new one.
  main.clip.reset();
  state = State::Stopped;
  clip = std::move(value);
}

void AudioSource::SetPitch(float value) {
  // NaN and infinity become normal pitch; a negative pitch becomes 0, which holds the source.
  const float next = std::isfinite(value) ? std::max(value, 0.0f) : 1.0f;
  if (next == pitch) return;
  const bool wasHeld = IsHeld();
  pitch = next;
  // Only a move into or out of the held state needs the playback states looked at.
  if (IsHeld() != wasHeld) {
    Apply();
  } else {
    PushAll();
  }
}

void AudioSource::SetVolume(float value) {
  const float next = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
  if (next == volume) return;
  volume = next;
  PushAll();
}

void AudioSource::SetLoop(bool value) {
  if (value == loop) return;
  loop = value;
  PushAll();
}

void AudioSource::SetPosition(const Vector3& value) {
  const bool moved = value.x != position.x || value.y != position.y || value.z != position.z;
  position = value;
  // A 2D source plays centred wherever it is.
  if (moved && spatial) PushAll();
}

void AudioSource::SetSpatial(bool value) {
  if (value == spatial) return;
  spatial = value;
  PushAll();
}

void AudioSource::SetDistanceRange(float minValue, float maxValue) {
  // Keeps the maximum at or above the minimum: a range of (5, 2) becomes 5 to 5.
  minDistance = std::max(minValue, 0.01f);
  maxDistance = std::max(maxValue, minDistance);
  PushAll();
}

void AudioSource::SetMixerGroup(AudioMixer* mixer) {
  mixerGroup = mixer;
  // Apply, not just PushAll, because the new mixer's pitch may move the source into or out of the
  // held state.
  Apply();
}

void AudioSource::SetEnabled(bool value) {
  if (!value) Stop();
  enabled = value;
  // Enabling re-arms the warning, so it is logged once per disabled spell.
  if (value) warnedDisabled = false;
}

float AudioSource::EffectivePitch() const {
  const AudioMixer* mixer = mixerGroup != nullptr ? mixerGroup : AudioMixer::Default();
  return pitch * (mixer != nullptr ? mixer->Pitch() : 1.0f);
}

// A source at pitch 0.5 under a mixer at pitch 0 has rate 0 and is held, whatever its own setting.
bool AudioSource::IsHeld() const { return EffectivePitch() < kHeldPitch; }

bool AudioSource::EnsureMain() {
  if (main.handle != 0) return true;
  if (!DeviceOpen()) return false;
  main.handle = MakeSource();
  return main.handle != 0;
}

void AudioSource::PushParameters(Voice& voice) const {
  const ALuint handle = voice.handle;
  Pushed& pushed = voice.pushed;
  const AudioMixer* mixer = mixerGroup != nullptr ? mixerGroup : AudioMixer::Default();
  // The three factors multiply: volume 0.5, a one-shot scale of 0.5 and a mixer at -20 dB (0.1)
  // give 0.025. The result can pass 1, which is why MakeSource raises AL_MAX_GAIN.
  PushFloat(handle, AL_GAIN, volume * voice.volumeScale * (mixer != nullptr ? mixer->Gain() : 1.0f),
            pushed.gain);
  // A held source keeps its last positive rate; it is paused rather than run at pitch 0.
  const float rate = EffectivePitch();
  if (rate >= kHeldPitch) PushFloat(handle, AL_PITCH, rate, pushed.pitch);
  // A 2D source is placed relative to the listener, at its origin, so it stays centred as the
  // listener moves.
  PushInt(handle, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE, pushed.relative);
  // The game's z axis points forward, OpenAL's backward: mirror z.
  const Vector3 at = spatial ? Vector3(position.x, position.y, -position.z) : Vector3(0.0f, 0.0f, 0.0f);
  // The flag forces the first position through on a new handle, whatever the stored coordinates
  // are.
  if (!pushed.hasPosition || at.x != pushed.x || at.y != pushed.y || at.z != pushed.z) {
    alSource3f(handle, AL_POSITION, at.x, at.y, at.z);
    pushed.x = at.x;
    pushed.y = at.y;
    pushed.z = at.z;
    pushed.hasPosition = true;
  }
  PushFloat(handle, AL_REFERENCE_DISTANCE, minDistance, pushed.referenceDistance);
  PushFloat(handle, AL_MAX_DISTANCE, maxDistance, pushed.maxDistance);
}

void AudioSource::PushAll() {
  if (!DeviceOpen()) return;
  if (main.handle != 0) {
    PushParameters(main);
    // Only the main voice can loop; one-shots have looping switched off when they are made.
    PushInt(main.handle, AL_LOOPING, loop ? AL_TRUE : AL_FALSE, main.pushed.looping);
  }
  for (Voice& shot : oneShots) PushParameters(shot);
  audio_internal::CheckError("applying source settings");
}

void AudioSource::Apply() {
  if (!DeviceOpen()) return;
  PushAll();
  // Comes before the state test so that a clip that has run out is marked Stopped first.
  RefreshState();
  const bool held = IsHeld();
  if (main.handle != 0 && state == State::Playing) {
    const ALint now = AlState(main.handle);
    if (held && now == AL_PLAYING) alSourcePause(main.handle);
    // AL_INITIAL is a voice Play has just rewound, AL_PAUSED one that was held or paused.
    // AL_STOPPED is left alone, so a finished clip does not restart.
    if (!held && (now == AL_PAUSED || now == AL_INITIAL)) alSourcePlay(main.handle);
  }
  if (held || shotsPaused) {
    PauseShots();
  } else {
    ResumeShots();
  }
  audio_internal::CheckError("applying source settings");
}

void AudioSource::RefreshState() const {
  if (state != State::Playing) return;
  // A held source is AL_PAUSED, not AL_STOPPED, so it still counts as playing.
  if (main.handle == 0 || AlState(main.handle) == AL_STOPPED) state = State::Stopped;
}

void AudioSource::Play() {
  if (!enabled) {
    if (!warnedDisabled) Log::Warning("audio: cannot play a disabled audio source");
    warnedDisabled = true;
    return;
  }
  // Samples() makes a pending clip's samples if they are still due. EnsureMain is tested last, so
  // an empty clip takes up no OpenAL source.
  if (clip == nullptr || clip->Samples() == 0 || !EnsureMain()) {
    state = State::Stopped;
    return;
  }
  if (main.clip != clip) {
    const ALuint buffer = audio_internal::BufferOf(*clip);
    if (buffer == 0) return;
    // OpenAL refuses a new buffer on a playing or paused source, hence the stop first.
    alSourceStop(main.handle);
    alSourcei(main.handle, AL_BUFFER, static_cast<ALint>(buffer));
    main.clip = clip;
  }
  // Rewinding gives AL_INITIAL, where a stop would give AL_STOPPED and RefreshState, called from
  // Apply, would take the clip for finished. It also makes a repeated Play start from the
  // beginning.
  alSourceRewind(main.handle);
  state = State::Playing;
  // Play also lets go of one-shots that Pause had stopped; Apply resumes them.
  shotsPaused = false;
  Apply();  // starts it unless held by pitch 0
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shotClip, float volumeScale) {
  if (!enabled) {
    if (!warnedDisabled) Log::Warning("audio: cannot play a disabled audio source");
    warnedDisabled = true;
    return;
  }
  if (shotClip == nullptr || shotClip->Samples() == 0 || !DeviceOpen()) return;
  const ALuint buffer = audio_internal::BufferOf(*shotClip);
  if (buffer == 0) return;

  Voice* voice = nullptr;
  for (Voice& shot : oneShots) {
    // A voice waiting in AL_INITIAL or AL_PAUSED is still busy, so a shot queued during a pause is
    // not overwritten here.
    if (!shot.active || AlState(shot.handle) == AL_STOPPED) {
      voice = &shot;
      break;
    }
  }
  if (voice == nullptr && oneShots.size() < kMaxOneShots) {
    const ALuint handle = MakeSource();
    if (handle == 0) return;
    alSourcei(handle, AL_LOOPING, AL_FALSE);
    oneShots.push_back(Voice{handle, nullptr, 1.0f, false, {}});
    voice = &oneShots.back();
  }
  // With 8 voices, successive steals take slots 0 to 7 and then 0 again.
  if (voice == nullptr) voice = &oneShots[nextSteal++ % oneShots.size()];  // all busy: cut the oldest in turn

  alSourceStop(voice->handle);
  alSourcei(voice->handle, AL_BUFFER, static_cast<ALint>(buffer));
  voice->clip = std::move(shotClip);
  // A scale that is not finite becomes 1 and a negative one 0; there is no upper limit here.
  voice->volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
  voice->active = true;
  // Leaves the voice in AL_INITIAL, which ResumeShots starts. While held or paused it waits in
  // that state until a later Apply.
  alSourceRewind(voice->handle);
  Apply();
}

void AudioSource::PauseShots() {
  for (Voice& shot : oneShots) {
    if (shot.active && AlState(shot.handle) == AL_PLAYING) alSourcePause(shot.handle);
  }
}

void AudioSource::ResumeShots() {
  for (Voice& shot : oneShots) {
    if (!shot.active) continue;
    const ALint now = AlState(shot.handle);
    if (now == AL_PAUSED || now == AL_INITIAL) alSourcePlay(shot.handle);
    // Marks a finished shot's voice as free for the next PlayOneShot.
    if (now == AL_STOPPED) shot.active = false;
  }
}

void AudioSource::Pause() {
  // Without this, a clip that has already ended would be marked Paused, and UnPause would take it
  // for one to resume.
  RefreshState();
  if (state == State::Playing) {
    state = State::Paused;
    if (main.handle != 0) alSourcePause(main.handle);
  }
  // Remembered so that a later Apply, such as after a mixer change, does not resume the shots.
  shotsPaused = true;
  if (DeviceOpen()) PauseShots();
}

void AudioSource::UnPause() {
  shotsPaused = false;
  if (state == State::Paused) state = State::Playing;
  // Does the actual starting, so a source held by pitch 0 stays silent until the pitch comes back.
  Apply();
}

void AudioSource::Stop() {
  state = State::Stopped;
  shotsPaused = false;
  if (!DeviceOpen()) return;
  if (main.handle != 0) alSourceStop(main.handle);
  for (Voice& shot : oneShots) {
    alSourceStop(shot.handle);
    // The OpenAL source is kept for reuse; only the voice is marked free.
    shot.active = false;
  }
}

bool AudioSource::IsPlaying() const {
  RefreshState();
  return state == State::Playing;
}

float AudioSource::Time() const {
  RefreshState();
  if (state == State::Stopped || main.handle == 0) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(main.handle, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioSource::SetTime(float seconds) {
  RefreshState();
  if (state == State::Stopped || main.handle == 0 || main.clip == nullptr || !std::isfinite(seconds)) return;
  // Start of the last frame, as OpenAL rejects an offset at or past the end: 44100 frames at 44100
  // Hz allow up to 44099 / 44100 s. The inner max keeps the upper bound from falling below 0.
  const float last =
      static_cast<float>(main.clip->Samples() - 1) / static_cast<float>(main.clip->Frequency());
  alSourcef(main.handle, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, std::max(last, 0.0f)));
  audio_internal::CheckError("setting a source's time");
}

void AudioSource::ReleaseAll() {
  state = State::Stopped;
  if (DeviceOpen()) {
    if (main.handle != 0) alDeleteSources(1, &main.handle);
    for (Voice& shot : oneShots) alDeleteSources(1, &shot.handle);
    audio_internal::CheckError("alDeleteSources");
  }
  // Drops the clip reference, the handle and the record of sent values together, so a source made
  // later is sent its settings afresh.
  main = Voice{};
  oneShots.clear();
  nextSteal = 0;
}

namespace audio_internal {
void ReleaseSource(AudioSource& source) { source.ReleaseAll(); }
}  // namespace audio_internal

int AudioSource::LiveCount() { return static_cast<int>(audio_internal::Sources().size()); }

}  // namespace sv
