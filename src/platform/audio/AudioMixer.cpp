/*
 * Turns named parameters into a linear gain and a pitch factor that sources read while applying
 * their settings. Mixers and sources meet through the shared registries, not by ownership: a
 * source points at a mixer or, with none, follows the default. SetFloat, SetDefault and the
 * destructor make the affected sources call Apply, which reads the new numbers back from here.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace sv {
namespace {
AudioMixer* defaultMixer = nullptr;

constexpr float kSilenceDb = -80.0f;
constexpr float kMaxDb = 20.0f;
constexpr float kMaxPitch = 10.0f;
}  // namespace

AudioMixer::AudioMixer(std::string name) : name(std::move(name)) {
  audio_internal::Mixers().push_back(this);
  if (defaultMixer == nullptr) defaultMixer = this;
}

AudioMixer::~AudioMixer() {
  auto& mixers = audio_internal::Mixers();
  mixers.erase(std::remove(mixers.begin(), mixers.end(), this), mixers.end());
  // The registry keeps creation order, so the oldest mixer left takes over as default.
  if (defaultMixer == this) defaultMixer = mixers.empty() ? nullptr : mixers.front();
  // Sources that named this mixer fall back to the default one rather than dangle.
  for (AudioSource* source : audio_internal::Sources()) {
    if (source->mixerGroup == this) source->mixerGroup = nullptr;
    // Runs for sources that did not name this mixer too, since the default they follow may just
    // have changed.
    source->Apply();
  }
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  if (parameter != "MasterVolume" && parameter != "MasterPitch") {
    Log::Warning("audio: mixer \"" + name + "\" has no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
  }
  // std::clamp would let NaN through to the sources. Infinities are refused here as well, not
  // clamped.
  if (!std::isfinite(value)) {
    Log::Warning("audio: mixer \"" + name + "\" ignored a value for \"" + std::string(parameter) +
                 "\" that is not a number");
    return false;
  }
  const float before = parameter == "MasterVolume" ? volumeDb : pitch;
  if (parameter == "MasterVolume") {
    volumeDb = std::clamp(value, kSilenceDb, kMaxDb);
    // 20 dB gives 10, -20 dB gives 0.1. The floor is cut to exactly 0, where the formula would
    // leave 0.0001.
    gain = volumeDb <= kSilenceDb ? 0.0f : std::pow(10.0f, volumeDb / 20.0f);
  } else {
    pitch = std::clamp(value, 0.0f, kMaxPitch);
  }
  // The sound manager writes the pitch every frame; only a change needs to reach the sources.
  if ((parameter == "MasterVolume" ? volumeDb : pitch) != before) ApplyToSources();
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  if (parameter == "MasterVolume") {
    value = volumeDb;
    return true;
  }
  if (parameter == "MasterPitch") {
    value = pitch;
    return true;
  }
  return false;
}

AudioMixer* AudioMixer::Default() { return defaultMixer; }

void AudioMixer::SetDefault(AudioMixer* mixer) {
  defaultMixer = mixer;
  for (AudioSource* source : audio_internal::Sources()) {
    if (source->mixerGroup == nullptr) source->Apply();
  }
}

void AudioMixer::ApplyToSources() {
  for (AudioSource* source : audio_internal::Sources()) {
    AudioMixer* routed = source->mixerGroup != nullptr ? source->mixerGroup : defaultMixer;
    if (routed == this) source->Apply();
  }
}

}  // namespace sv
