/*
 * Opens an OpenAL context, on a sound card or on a loopback device that mixes into memory, and
 * makes it current for clips and sources. The constructor tries the speakers first unless
 * headless, then loopback, and publishes itself in `current` only on success. IsOpen needs both
 * that pointer and a context, so an instance that failed to open or came second mixes nothing. A
 * loopback device mixes only when RenderLoopback or Advance asks it for frames, while a speaker
 * device runs by itself. Closing releases sources, then clip buffers, then the context and the
 * device.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace sv {
namespace {
// Set once a context is current and cleared by the destructor, so a device that failed to open
// does not appear here.
AudioDevice* current = nullptr;
bool toldSilent = false;  // the "no device" line is written once per run

constexpr ALCint kMonoSources = 255;
constexpr ALCint kStereoSources = 32;
// The game uses no effects; each of the context's voices would carry buffers for every send.
constexpr ALCint kAuxSends = 0;
// Frames mixed per call in Advance; the scratch buffer holds twice as many floats, for stereo.
constexpr int kChunkFrames = 1024;
// A long hitch is not worth mixing minutes of audio for; sounds simply skip ahead less.
constexpr float kMaxAdvanceSeconds = 10.0f;
}  // namespace

// Both opening methods close the device and null it again when a later step fails, so after a
// failed OpenSpeakers, OpenLoopback starts from a clean slate.
struct AudioDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int sampleRate = 44100;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  // Part of a frame left over from the last Advance, from 0 up to but not including 1.
  double pendingFrames = 0.0;
  std::vector<float> scratch;
  Vector3 listenerPosition;
  Vector3 listenerPose[3];  // position, forward, up as last given to OpenAL
  // False until the first pose reaches OpenAL; before that, listenerPose holds nothing worth
  // comparing with.
  bool listenerPushed = false;

  bool OpenSpeakers(const std::string& name) {
    device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (device == nullptr) return false;
    const ALCint attributes[] = {ALC_MONO_SOURCES,
                                 kMonoSources,
                                 ALC_STEREO_SOURCES,
                                 kStereoSources,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 kAuxSends,
                                 0};
    context = alcCreateContext(device, attributes);
    if (context == nullptr) {
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    // The attributes ask for no rate, so the one the device chose is read back. The default stays
    // if the query gives nothing.
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    if (frequency > 0) sampleRate = frequency;
    const ALCchar* opened = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    if (opened == nullptr) opened = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("audio: playing on \"") + (opened != nullptr ? opened : "?") + "\" at " +
              std::to_string(sampleRate) + " Hz");
    return true;
  }

  bool OpenLoopback(int rate) {
    // Queried on a null device, since the loopback functions are needed before a device exists.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || supported == nullptr || render == nullptr) return false;
    device = open(nullptr);
    if (device == nullptr) return false;
    // The clamped rate is the one checked for support, requested from the context and reported by
    // SampleRate.
    sampleRate = std::clamp(rate, 8000, 192000);
    if (supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    // No HRTF and no limiter: what a test reads back is the plain mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_MONO_SOURCES,
                                 kMonoSources,
                                 ALC_STEREO_SOURCES,
                                 kStereoSources,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 kAuxSends,
                                 0};
    context = alcCreateContext(device, attributes);
    if (context == nullptr) {
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    // Set last, so a failed attempt does not make the device look like a loopback one.
    loopback = true;
    return true;
  }
};

AudioDevice::AudioDevice(const AudioDeviceSettings& settings) : impl(std::make_unique<Impl>()) {
  assert(current == nullptr && "only one AudioDevice may be open at a time");
  // Reached when asserts are compiled out: this instance keeps a null context, and `current` goes
  // on naming the first device.
  if (current != nullptr) {
    Log::Error("audio: a second audio device was opened; it stays silent");
    return;
  }
  bool opened = !settings.Headless && impl->OpenSpeakers(settings.DeviceName);
  if (!opened) {
    if (!settings.Headless && !toldSilent) {
      Log::Warning("audio: no audio output device found; playing silently");
      toldSilent = true;
    }
    opened = impl->OpenLoopback(settings.SampleRate);
  }
  if (!opened) {
    Log::Error("audio: the OpenAL loopback device would not open; there is no sound");
    return;
  }
  alcMakeContextCurrent(impl->context);
  alGetError();  // start with a clean error state
  // Gain falls as the reference distance over the distance. With the rolloff of 1 that AudioSource
  // sets and a minimum distance of 2, a source 8 away plays at 2 / 8 = 0.25; past the maximum
  // distance it gets no quieter.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  impl->scratch.resize(static_cast<std::size_t>(kChunkFrames) * 2);
  // Must come before SetListener: IsOpen compares `current` with this, and the first pose would
  // otherwise be stored but not sent.
  current = this;
  SetListener(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f));
}

AudioDevice::~AudioDevice() {
  // An instance that did not become current holds no context or device to release.
  if (current != this) return;
  // Sources first: a buffer still attached to a source cannot be deleted.
  for (AudioSource* source : audio_internal::Sources()) audio_internal::ReleaseSource(*source);
  for (const AudioClip* clip : audio_internal::Clips()) audio_internal::ReleaseBuffer(*clip);
  // The context is detached before it is destroyed, and destroyed before the device closes, since
  // alcCloseDevice expects a device without contexts.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl->context);
  alcCloseDevice(impl->device);
  // Cleared last: ReleaseSource deletes its OpenAL names only while IsOpen still holds.
  current = nullptr;
}

AudioDevice* AudioDevice::Current() { return current; }

bool AudioDevice::IsLoopback() const { return impl->loopback; }

bool AudioDevice::IsOpen() const { return impl->context != nullptr && current == this; }

int AudioDevice::SampleRate() const { return impl->sampleRate; }

void AudioDevice::RenderLoopback(float* out, int frames) {
  if (frames <= 0) return;
  if (!IsOpen() || !impl->loopback) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    return;
  }
  impl->render(impl->device, out, frames);
}

void AudioDevice::Advance(float seconds) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
  if (!IsOpen() || !impl->loopback || !(seconds > 0.0f)) return;
  // At 44100 Hz a step of 0.0167 s is about 736.47 frames: 736 are mixed now and 0.47 is carried
  // over, so rounding down does not let playback drift behind the game.
  impl->pendingFrames += static_cast<double>(std::min(seconds, kMaxAdvanceSeconds)) * impl->sampleRate;
  auto frames = static_cast<long long>(std::floor(impl->pendingFrames));
  impl->pendingFrames -= static_cast<double>(frames);
  // Split to fit the scratch buffer: 2500 frames are mixed as 1024, 1024 and 452.
  while (frames > 0) {
    const int chunk = static_cast<int>(std::min<long long>(frames, kChunkFrames));
    impl->render(impl->device, impl->scratch.data(), chunk);
    frames -= chunk;
  }
}

void AudioDevice::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
  const Vector3 pose[3] = {position, forward, up};
  const bool same =
      impl->listenerPushed &&
      std::equal(std::begin(pose), std::end(pose), std::begin(impl->listenerPose),
                 [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; });
  // Stored before the early return, so ListenerPosition answers even when no device is open.
  impl->listenerPosition = position;
  if (!IsOpen() || same) return;
  std::copy(std::begin(pose), std::end(pose), std::begin(impl->listenerPose));
  impl->listenerPushed = true;
  // The game's z axis points forward, OpenAL's backward: mirror z.
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  // OpenAL takes both vectors in one array, forward first and then up, with z mirrored as for the
  // position.
  const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, 1.0f);
  audio_internal::CheckError("setting the listener");
}

Vector3 AudioDevice::ListenerPosition() const { return impl->listenerPosition; }

void AudioDevice::BeginUpdates() {
  if (IsOpen()) alcSuspendContext(impl->context);
}

void AudioDevice::EndUpdates() {
  if (IsOpen()) alcProcessContext(impl->context);
}

}  // namespace sv
