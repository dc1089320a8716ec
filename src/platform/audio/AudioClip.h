#pragma once
// A sound held in memory as PCM frames: mono or stereo, 16-bit integers or 32-bit floats.
// A clip is immutable once made and shared between the sources that play it. Its samples may still
// be on their way (CreatePending): it can be handed out at once and waits for them when first used.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class AudioClip;
namespace audio_internal {
unsigned int BufferOf(const AudioClip& clip);
void ReleaseBuffer(const AudioClip& clip);
}  // namespace audio_internal

class AudioClip {
 public:
  enum class SampleFormat { Int16, Float32 };

  /// Makes a clip from interleaved samples (left, right, left, ... for stereo). `channels` is 1 or 2,
  /// `sampleRate` in Hz (1000..192000), and the sample count must be a whole number of frames.
  /// Float samples are nominally in -1..1. Bad arguments log one line and give nullptr.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                           std::vector<float> samples);
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                           std::vector<std::int16_t> samples);
  /// A 16-bit clip whose samples `samples` gives when first needed (playing it, its length or its
  /// data), called once on the main thread and free to wait for a worker that makes them. Samples
  /// that do not fit `channels` give an empty clip, with one line, like Create.
  /// With `remake`, which must give the same samples again, the clip lets go of its samples once
  /// OpenAL holds its own copy, and reading its data afterwards makes them anew.
  static std::shared_ptr<AudioClip> CreatePending(std::string name, int channels, int sampleRate,
                                                  std::function<std::vector<std::int16_t>()> samples,
                                                  std::function<std::vector<std::int16_t>()> remake = {});

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name; }
  int Channels() const { return channels; }
  int Frequency() const { return sampleRate; }
  SampleFormat Format() const { return format; }
  /// Number of frames (one sample per channel).
  int Samples() const {
    Resolve();
    return frames;
  }
  /// Duration in seconds.
  float Length() const { return static_cast<float>(Samples()) / static_cast<float>(sampleRate); }

  /// Interleaved samples as floats in -1..1 (16-bit data is divided by 32768).
  std::vector<float> GetData() const;
  /// Channel `channel` (0 or 1) as floats; for a mono clip every channel reads the one channel.
  std::vector<float> GetChannel(int channel) const;
  /// Bytes of samples the clip holds on the CPU side.
  std::size_t HeldBytes() const { return intData.size() * sizeof(std::int16_t) + floatData.size() * sizeof(float); }

 private:
  AudioClip(std::string name, int channels, int sampleRate, SampleFormat format, int frames);
  /// Takes the samples of a pending clip (main thread).
  void Resolve() const {
    if (pendingSamples) TakePendingSamples();
  }
  void TakePendingSamples() const;
  /// The 16-bit samples, made again if they were let go after the upload.
  std::vector<std::int16_t> IntSamples() const;
  friend unsigned int audio_internal::BufferOf(const AudioClip& clip);
  friend void audio_internal::ReleaseBuffer(const AudioClip& clip);

  std::string name;
  int channels;
  int sampleRate;
  SampleFormat format;
  mutable int frames;
  std::vector<float> floatData;
  mutable std::vector<std::int16_t> intData;
  mutable std::function<std::vector<std::int16_t>()> pendingSamples;
  std::function<std::vector<std::int16_t>()> remake;
  mutable bool released = false;  // samples let go once OpenAL held them
  mutable unsigned int buffer = 0;  // OpenAL buffer name, made on first use by a source
};

}  // namespace sv
