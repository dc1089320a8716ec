#pragma once
// Private to the audio folder: the OpenAL side of clips, sources and the device.
// Nothing outside src/platform/audio includes this file.

#include <AL/al.h>
#include <AL/alc.h>

#include <string_view>
#include <vector>

namespace sv {

class AudioClip;
class AudioSource;
class AudioMixer;

namespace audio_internal {

/// Every live source and clip, so the device can release their OpenAL names when it closes
/// and a mixer can re-apply its parameters to the sources routed through it. Main thread only.
std::vector<AudioSource*>& Sources();
std::vector<const AudioClip*>& Clips();
std::vector<AudioMixer*>& Mixers();

/// Logs the pending OpenAL error, if any, naming the call that raised it. Returns true when there was one.
bool CheckError(std::string_view where);

/// The OpenAL buffer of a clip, uploaded on first use; 0 without a device or for an empty clip.
unsigned int BufferOf(const AudioClip& clip);
void ReleaseBuffer(const AudioClip& clip);
void ReleaseSource(AudioSource& source);

}  // namespace audio_internal
}  // namespace sv
