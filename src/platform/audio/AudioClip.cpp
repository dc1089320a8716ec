/*
 * Keeps a sound's samples, as floats or 16-bit integers, and turns them into an OpenAL buffer when
 * one is first asked for. Samples are given at creation or left to a function that runs later,
 * which is why the readers and BufferOf call Resolve before they look at the data or the frame
 * count. Once OpenAL has its copy, a 16-bit clip with a `remake` function drops its samples, and
 * IntSamples makes them again on demand. Each clip is listed in Clips() for as long as it lives.
 */
#include "platform/audio/AudioClip.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioInternal.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

// The channel count is checked first because the later tests divide by it. Five samples in stereo
// are refused as a broken frame, while zero samples pass. The length limit keeps the byte size of
// the largest frame, two 4-byte floats, within an int.
bool ValidShape(const std::string& name, int channels, int sampleRate, std::size_t sampleCount) {
  const char* problem = nullptr;
  if (channels != 1 && channels != 2) {
    problem = "needs 1 or 2 channels";
  } else if (sampleRate < 1000 || sampleRate > 192000) {
    problem = "needs a sample rate of 1000 to 192000 Hz";
  } else if (sampleCount % static_cast<std::size_t>(channels) != 0) {
    problem = "has a sample count that is not a whole number of frames";
  } else if (sampleCount / static_cast<std::size_t>(channels) >
             static_cast<std::size_t>(std::numeric_limits<int>::max() / 8)) {
    problem = "is too long";
  }
  if (problem == nullptr) return true;
  Log::Error("audio: clip \"" + name + "\" " + problem + "; not made");
  return false;
}

// Replaces infinities and NaN only; finite values beyond -1 to 1 stay as they are.
void SilenceNonNumbers(const std::string& name, std::vector<float>& samples) {
  int bad = 0;
  for (float& s : samples) {
    if (!std::isfinite(s)) {
      s = 0.0f;
      ++bad;
    }
  }
  if (bad > 0) {
    Log::Warning("audio: clip \"" + name + "\" has " + std::to_string(bad) +
                 " samples that are not numbers; they play as silence");
  }
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, SampleFormat format, int frames)
    : name(std::move(name)), channels(channels), sampleRate(sampleRate), format(format), frames(frames) {
  // The list holds plain pointers and owns nothing, so the destructor has to take the clip out
  // again.
  audio_internal::Clips().push_back(this);
}

AudioClip::~AudioClip() {
  audio_internal::ReleaseBuffer(*this);
  auto& clips = audio_internal::Clips();
  clips.erase(std::remove(clips.begin(), clips.end(), this), clips.end());
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples) {
  if (!ValidShape(name, channels, sampleRate, samples.size())) return nullptr;
  SilenceNonNumbers(name, samples);
  const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
  std::shared_ptr<AudioClip> clip(
      new AudioClip(std::move(name), channels, sampleRate, SampleFormat::Float32, frames));
  clip->floatData = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreatePending(std::string name, int channels, int sampleRate,
                                                    std::function<std::vector<std::int16_t>()> samples,
                                                    std::function<std::vector<std::int16_t>()> remake) {
  // Checked with a count of 0, this covers only channels and rate; the real count is checked when
  // the samples arrive. A missing `samples` function gives null without a log entry.
  if (!ValidShape(name, channels, sampleRate, 0) || !samples) return nullptr;
  std::shared_ptr<AudioClip> clip(
      new AudioClip(std::move(name), channels, sampleRate, SampleFormat::Int16, 0));
  clip->pendingSamples = std::move(samples);
  clip->remake = std::move(remake);
  return clip;
}

// `released` is set only for a clip that has a `remake` function, so the call below has something
// to run.
std::vector<std::int16_t> AudioClip::IntSamples() const {
  if (!released) return intData;
  std::vector<std::int16_t> again = remake();
  // Holds the result to the known frame count, since GetChannel indexes by it: 1000 stereo frames
  // give 2000 samples, with zeros added or the surplus cut.
  again.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  return again;
}

void AudioClip::TakePendingSamples() const {
  // The member is emptied before the function runs, so the samples are made at most once, even
  // when the check below refuses them. In that case the frame count stays 0 and BufferOf gives no
  // buffer.
  std::vector<std::int16_t> samples = std::exchange(pendingSamples, nullptr)();
  if (!ValidShape(name, channels, sampleRate, samples.size())) return;
  frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
  intData = std::move(samples);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<std::int16_t> samples) {
  if (!ValidShape(name, channels, sampleRate, samples.size())) return nullptr;
  const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
  std::shared_ptr<AudioClip> clip(
      new AudioClip(std::move(name), channels, sampleRate, SampleFormat::Int16, frames));
  clip->intData = std::move(samples);
  return clip;
}

std::vector<float> AudioClip::GetData() const {
  Resolve();
  if (format == SampleFormat::Float32) return floatData;
  const std::vector<std::int16_t> ints = IntSamples();
  std::vector<float> out(ints.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the largest value, 32767, lands
  // just under 1.
  std::transform(ints.begin(), ints.end(), out.begin(),
                 [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
  return out;
}

std::vector<float> AudioClip::GetChannel(int channel) const {
  Resolve();
  // A channel out of range becomes the nearest one there is: 5 on a stereo clip reads channel 1.
  const int c = std::clamp(channel, 0, channels - 1);
  const std::vector<std::int16_t> ints = format == SampleFormat::Int16 ? IntSamples() : std::vector<std::int16_t>{};
  std::vector<float> out(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    // Samples are interleaved by frame: frame 3 of channel 1 in stereo is at 3 * 2 + 1 = 7.
    const std::size_t at =
        static_cast<std::size_t>(i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
    out[static_cast<std::size_t>(i)] =
        format == SampleFormat::Float32 ? floatData[at] : static_cast<float>(ints[at]) / 32768.0f;
  }
  return out;
}

namespace audio_internal {

// Returns the clip's buffer, made on the first call and kept in the clip. A result of 0 is not
// remembered as a failure, so a later call, perhaps with a device open by then, tries again.
unsigned int BufferOf(const AudioClip& clip) {
  if (clip.buffer != 0) return clip.buffer;
  // Comes before the frame test below, because a pending clip has 0 frames until its samples are
  // taken.
  clip.Resolve();
  const AudioDevice* device = AudioDevice::Current();
  if (device == nullptr || !device->IsOpen() || clip.frames == 0) return 0;

  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (CheckError("alGenBuffers")) return 0;
  const bool stereo = clip.channels == 2;
  if (clip.format == AudioClip::SampleFormat::Int16) {
    // A clip that let go of its samples for an earlier device makes them again for this one.
    const std::vector<std::int16_t> remade = clip.released ? clip.IntSamples() : std::vector<std::int16_t>{};
    // A reference, so samples still held are uploaded without another copy.
    const std::vector<std::int16_t>& ints = clip.released ? remade : clip.intData;
    alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, ints.data(),
                 static_cast<ALsizei>(ints.size() * sizeof(std::int16_t)), clip.sampleRate);
  } else if (alIsExtensionPresent("AL_EXT_FLOAT32")) {
    alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, clip.floatData.data(),
                 static_cast<ALsizei>(clip.floatData.size() * sizeof(float)), clip.sampleRate);
  } else {
    // An OpenAL without float buffers still plays the clip, at 16 bits.
    std::vector<std::int16_t> converted(clip.floatData.size());
    std::transform(clip.floatData.begin(), clip.floatData.end(), converted.begin(), [](float s) {
      // Clamping keeps loud samples from overflowing 16 bits: 1.5 becomes 32767 and -1 becomes
      // -32767.
      return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, converted.data(),
                 static_cast<ALsizei>(converted.size() * sizeof(std::int16_t)), clip.sampleRate);
  }
  if (CheckError("alBufferData for clip \"" + clip.name + "\"")) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  clip.buffer = buffer;
  // OpenAL keeps a copy of its own: a clip that can make its samples again need not hold them too.
  if (clip.remake && clip.format == AudioClip::SampleFormat::Int16) {
    // Swapping with an empty vector gives the memory back, which clear() need not do. It happens
    // only after the upload succeeded, so a failed one leaves the samples in place.
    std::vector<std::int16_t>().swap(clip.intData);
    clip.released = true;
  }
  return buffer;
}

// With no open device there is nothing to delete the buffer from, so the clip just forgets its
// number. The next BufferOf then makes a new one, from remade samples if the old were let go.
void ReleaseBuffer(const AudioClip& clip) {
  if (clip.buffer == 0) return;
  const AudioDevice* device = AudioDevice::Current();
  if (device != nullptr && device->IsOpen()) {
    ALuint buffer = clip.buffer;
    alDeleteBuffers(1, &buffer);
    CheckError("alDeleteBuffers");
  }
  clip.buffer = 0;
}

}  // namespace audio_internal
}  // namespace sv
