/*
 * Exercises the output device without real hardware: sources play on a device that mixes into
 * memory, and the rendered channels are measured. It covers opening, falling back when the named
 * output is missing, and closing while a source lives on. The remaining tests check how game time
 * drives playback and how the listener's pose turns a source's position into left and right levels
 * and into loudness.
 */
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

using namespace audiotest;

// Settings for a device that mixes into memory at the rate the test helpers use.
AudioDeviceSettings Headless() {
  AudioDeviceSettings settings;
  settings.Headless = true;
  settings.SampleRate = kRate;
  return settings;
}

TEST(AudioDevice, HeadlessMixesIntoMemoryAndIsSilentWithNothingPlaying) {
  AudioDevice device(Headless());
  EXPECT_TRUE(device.IsOpen());
  EXPECT_TRUE(device.IsLoopback());
  EXPECT_EQ(device.SampleRate(), kRate);
  // Constructing a device is enough to make it the current one, which is how sources find it.
  EXPECT_EQ(AudioDevice::Current(), &device);
  const Stereo out = Render(device, 0.1);
  EXPECT_EQ(Peak(out.left), 0.0f);
  EXPECT_EQ(Peak(out.right), 0.0f);
}

TEST(AudioDevice, MissingOutputDeviceFallsBackToLoopbackAndSaysSoOnce) {
  LogCapture log;
  // The capture spans both attempts, so a count of 1 means the second device stays quiet about the
  // fallback.
  for (int attempt = 0; attempt < 2; ++attempt) {
    AudioDeviceSettings settings;
    settings.DeviceName = "Sirenvale test: no such output device";
    AudioDevice device(settings);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.IsLoopback());
    // Silent, but the mixer runs: a sound still plays and ends.
    auto clip = SineClip(440.0, 0.2);
    AudioSource source(clip);
    source.Play();
    EXPECT_GT(Rms(Render(device, 0.1).left), 0.05);
    // With the 0.1 s already rendered this makes 0.3 s, more than the 0.2 s clip lasts.
    device.Advance(0.2);
    EXPECT_FALSE(source.IsPlaying());
  }
  EXPECT_EQ(log.Count("audio: no audio output device found; playing silently"), 1);
}

TEST(AudioDevice, ClosingReleasesSourcesAndANewDevicePlaysThemAgain) {
  auto clip = SineClip(440.0, 1.0);
  // Made before there is a device and outliving the first one, so it must not hold on to anything
  // the device owned.
  AudioSource source(clip);
  source.SetLoop(true);
  {
    AudioDevice device(Headless());
    source.Play();
    EXPECT_GT(Rms(Render(device, 0.05).left), 0.05);
  }
  EXPECT_EQ(AudioDevice::Current(), nullptr);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();  // no device: nothing to play on
  EXPECT_FALSE(source.IsPlaying());

  AudioDevice device(Headless());
  // A new device does not resume the source by itself; it stays silent until Play is called again.
  EXPECT_EQ(Peak(Render(device, 0.05).left), 0.0f);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(Rms(Render(device, 0.05).left), 0.05);
}

TEST(AudioDevice, AdvanceKeepsPlaybackInStepWithGameTime) {
  AudioDevice device(Headless());
  AudioSource source(SineClip(440.0, 0.5));
  source.Play();
  for (int frame = 0; frame < 15; ++frame) device.Advance(1.0f / 60.0f);  // 0.25 s in uneven pieces
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.25f, 0.01f);
  // Brings the total to 0.55 s, past the 0.5 s clip. A source that ran out reads position 0, not
  // its length.
  device.Advance(0.3f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
}

// A listener direction and a source position, with the side that has to be louder.
struct ListenerCase {
  const char* label;
  Vector3 forward;
  Vector3 sourceAt;
  bool louderRight;
};

void PrintTo(const ListenerCase& c, std::ostream* os) { *os << c.label; }

class AudioListenerSide : public ::testing::TestWithParam<ListenerCase> {};

// y is up, z forward, x right; the listener's right turns with its forward direction.
TEST_P(AudioListenerSide, SpatialSourceIsHeardOnTheSideItIsOn) {
  const ListenerCase& c = GetParam();
  AudioDevice device(Headless());
  device.SetListener(Vector3(0, 0, 0), c.forward, Vector3(0, 1, 0));
  AudioSource source(SineClip(440.0, 1.0));
  source.SetSpatial(true);
  source.SetPosition(c.sourceAt);
  source.Play();
  const Stereo out = Render(device, 0.2);
  // The first 512 samples are left out, as gain changes are ramped at the start.
  const double left = Rms(out.left, 512), right = Rms(out.right, 512);
  if (c.louderRight) {
    EXPECT_GT(right, 2.0 * left) << c.label;
  } else {
    EXPECT_GT(left, 2.0 * right) << c.label;
  }
}

// Facing +x with y up, the listener's right is -z, so a source on +z is heard on the left. Rows
// with the same source position and opposite results show that the direction is taken into
// account.
INSTANTIATE_TEST_SUITE_P(
    Poses, AudioListenerSide,
    ::testing::Values(ListenerCase{"facing +z, source on +x", Vector3(0, 0, 1), Vector3(5, 0, 0), true},
                      ListenerCase{"facing +z, source on -x", Vector3(0, 0, 1), Vector3(-5, 0, 0), false},
                      ListenerCase{"facing -z, source on +x", Vector3(0, 0, -1), Vector3(5, 0, 0), false},
                      ListenerCase{"facing +x, source on +z", Vector3(1, 0, 0), Vector3(0, 0, 5), false},
                      ListenerCase{"facing +x, source on -z", Vector3(1, 0, 0), Vector3(0, 0, -5), true}));

TEST(AudioDevice, SpatialSourcesFadeWithDistanceAndPlainOnesDoNot) {
  AudioDevice device(Headless());
  // The listener stands away from the origin, so the levels fit only if distance is measured from
  // it: sources at z = 12 and z = 30 are 2 and 20 away.
  device.SetListener(Vector3(10, 0, 10), Vector3(0, 0, 1), Vector3(0, 1, 0));
  auto clip = SineClip(440.0, 1.0);
  // Plays a new source straight ahead of the listener and stops it before returning, so that one
  // measurement does not leak into the next.
  auto levelAt = [&](float distance, bool spatial) {
    AudioSource source(clip);
    source.SetSpatial(spatial);
    source.SetPosition(Vector3(10, 0, 10 + distance));
    source.Play();
    const Stereo out = Render(device, 0.1);
    source.Stop();
    return Rms(out.Mid(), 512);
  };
  const double near = levelAt(2.0f, true), far = levelAt(20.0f, true);
  EXPECT_NEAR(far / near, 0.1, 0.02);  // inverse distance: ten times as far, a tenth as loud
  EXPECT_NEAR(levelAt(20.0f, false) / levelAt(2.0f, false), 1.0, 0.01);
}

}  // namespace
}  // namespace sv
