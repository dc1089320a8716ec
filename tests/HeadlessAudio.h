#pragma once
// The audio a test game plays into: no output device, a low sample rate so the synth is quick.

#include "platform/audio/AudioDevice.h"

namespace sv::test {

inline AudioDeviceSettings HeadlessAudio() {
  AudioDeviceSettings s;
  s.Headless = true;
  s.SampleRate = 8000;
  return s;
}

}  // namespace sv::test
