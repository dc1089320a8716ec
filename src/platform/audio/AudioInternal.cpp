#include "platform/audio/AudioInternal.h"

#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace sv::audio_internal {

// Never freed: clips and sources held in statics may be destroyed after these would be.
std::vector<AudioSource*>& Sources() {
  static auto* sources = new std::vector<AudioSource*>();
  return *sources;
}

std::vector<const AudioClip*>& Clips() {
  static auto* clips = new std::vector<const AudioClip*>();
  return *clips;
}

std::vector<AudioMixer*>& Mixers() {
  static auto* mixers = new std::vector<AudioMixer*>();
  return *mixers;
}

bool CheckError(std::string_view where) {
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR) return false;
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
  Log::Warning("audio: OpenAL error " + std::string(code) + " in " + std::string(where));
  return true;
}

}  // namespace sv::audio_internal
