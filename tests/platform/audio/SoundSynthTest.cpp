#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "AudioTestUtil.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

using namespace audiotest;

// The sound table's entries, by the names the sound manager looks them up with.
const std::vector<std::string> kSoundTable = {
    "WaterSplash",      "SirenStinger",   "SirenWail",        "SirenYelp",        "NotificationBeep",
    "MenuMusic",        "EnterVehicle",   "ExitVehicle",      "Radio_AcceptJob1", "Radio_AcceptJob2",
    "Radio_OnScene1",   "Radio_OnScene2", "Radio_PromptJob1", "Radio_PromptJob2", "Radio_PromptJob3",
    "Radio_PromptJob4", "Radio_Random1",  "Radio_Random2",    "Bandage",          "Defibrillator",
    "Syringe",          "AudioFeedback",  "CloseDoor"};

// Every clip is made once for the whole suite: the music alone is sixteen seconds.
class SoundSynthTest : public ::testing::Test {
 protected:
  static SoundSynth& Synth() {
    static SoundSynth synth;
    return synth;
  }
  static std::vector<float> Samples(const std::string& name) {
    auto clip = Synth().GetClip(name);
    EXPECT_NE(clip, nullptr) << name;
    return clip != nullptr ? clip->GetData() : std::vector<float>{};
  }
  /// Dominant frequency of a window of `seconds` length centred at `at` seconds.
  static double HzAt(const std::vector<float>& x, double at, double lo = 300.0, double hi = 2000.0) {
    const std::size_t length = 1024;
    const auto centre = static_cast<std::size_t>(Frames(at));
    const std::size_t begin = centre > length / 2 ? std::min(centre - length / 2, x.size() - length) : 0;
    return DominantHz(x, begin, length, lo, hi);
  }
};

TEST_F(SoundSynthTest, MakesEveryEntryOfTheSoundTableAndTheVehicleAndMonitorSounds) {
  std::vector<std::string> wanted = kSoundTable;
  for (const char* extra :
       {"EngineLoop", "HeartMonitorBeep", "HeartMonitorEmergency", "HeartMonitorFlatline"}) {
    wanted.push_back(extra);
  }
  for (const std::string& name : wanted) {
    ASSERT_TRUE(SoundSynth::Knows(name)) << name;
  }
  for (const std::string& name : SoundSynth::ClipNames()) {
    auto clip = Synth().GetClip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->Channels(), 1) << name;
    EXPECT_EQ(clip->Frequency(), SoundSynth::kSampleRate) << name;
    EXPECT_GT(clip->Length(), 0.03f) << name;
    EXPECT_LT(clip->Length(), 20.0f) << name;
    const std::vector<float> x = clip->GetData();
    EXPECT_LE(Peak(x), 1.0f) << name;
    EXPECT_GT(Peak(x), 0.3f) << name << " is too quiet to hear";
  }
}

TEST_F(SoundSynthTest, UnknownNameGivesNoClipAndOneLine) {
  LogCapture log;
  SoundSynth synth;
  EXPECT_EQ(synth.GetClip("Kazoo"), nullptr);
  EXPECT_FALSE(SoundSynth::Knows("Kazoo"));
  EXPECT_EQ(log.Count("audio: no synthesised sound is called \"Kazoo\""), 1);
}

TEST_F(SoundSynthTest, ClipsAreTheSameOnEveryRunAndKeptOnceMade) {
  for (const char* name : {"WaterSplash", "EngineLoop", "Bandage"}) {
    EXPECT_EQ(SoundSynth::Make(name)->GetData(), Samples(name)) << name;
  }
  EXPECT_EQ(Synth().GetClip("CloseDoor"), Synth().GetClip("CloseDoor"));
}

// The start-up synth hands out clips at once; whether a worker has made one yet, is making it, or
// never will (the synth is gone), its first use gives the very samples a plain Make gives.
TEST_F(SoundSynthTest, ClipsHandedOutAtStartUpHoldTheSameSamplesHoweverFarTheWorkersGot) {
  struct Case {
    const char* name;
    bool keepSynth;
  };
  for (const Case c : {Case{"used at once", true}, Case{"used after the synth is gone", false}}) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::shared_ptr<AudioClip>> handedOut;
    auto synth = std::make_unique<SoundSynth>();
    synth->MakeAll();
    for (const std::string& name : SoundSynth::ClipNames()) handedOut[name] = synth->GetClip(name);
    if (!c.keepSynth) synth.reset();
    for (const auto& [name, clip] : handedOut) {
      ASSERT_NE(clip, nullptr) << name;
      EXPECT_EQ(clip->GetData(), Samples(name)) << name;
    }
    if (synth) {
      EXPECT_EQ(synth->GetClip("MenuMusic"), handedOut["MenuMusic"]) << "kept once handed out";
    }
  }
}

// OpenAL copies a clip's samples into its own buffer; a start-up clip then lets go of its copy and still
// plays, on a device opened later too, and reads back the same samples. A clip that cannot make its
// samples again keeps them.
TEST_F(SoundSynthTest, AStartUpClipLetsGoOfItsSamplesOnceOpenALHoldsThemAndStillPlays) {
  AudioDeviceSettings headless;
  headless.Headless = true;
  headless.SampleRate = kRate;
  SoundSynth synth;
  synth.MakeAll();
  const std::shared_ptr<AudioClip> wail = synth.GetClip("SirenWail");
  const std::shared_ptr<AudioClip> sine = SineClip(440.0, 0.5);
  ASSERT_NE(wail, nullptr);
  EXPECT_EQ(wail->HeldBytes(), static_cast<std::size_t>(wail->Samples()) * 2) << "held until played";
  for (const char* device : {"the first device", "a device opened after it closed"}) {
    SCOPED_TRACE(device);
    AudioDevice audio{headless};
    AudioMixer mixer;
    AudioSource wailing(wail), tone(sine);
    wailing.Play();
    EXPECT_GT(Rms(Render(audio, 0.2).Mid(), 256), 0.01);
    EXPECT_EQ(wail->HeldBytes(), 0u);
    tone.Play();
    Render(audio, 0.05);
    EXPECT_EQ(sine->HeldBytes(), static_cast<std::size_t>(sine->Samples()) * sizeof(float));
  }
  EXPECT_EQ(wail->GetData(), Samples("SirenWail"));
  EXPECT_EQ(wail->GetChannel(0), Samples("SirenWail"));
}

TEST_F(SoundSynthTest, EveryRadioClipSoundsDifferent) {
  std::set<std::vector<float>> distinct;
  int radios = 0;
  for (const std::string& name : kSoundTable) {
    if (name.rfind("Radio_", 0) != 0) continue;
    ++radios;
    const std::vector<float> x = Samples(name);
    distinct.insert(x);
    EXPECT_LT(x.size(), static_cast<std::size_t>(Frames(2.0))) << name << " should be a short burst";
  }
  EXPECT_EQ(radios, 10);
  EXPECT_EQ(distinct.size(), 10u);
}

TEST_F(SoundSynthTest, LoopsJoinWithoutAClick) {
  int loops = 0;
  for (const std::string& name : SoundSynth::ClipNames()) {
    if (!SoundSynth::IsLoop(name)) continue;
    ++loops;
    const std::vector<float> x = Samples(name);
    double sumSq = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) sumSq += std::pow(x[i] - x[i - 1], 2.0);
    const double stepRms = std::sqrt(sumSq / static_cast<double>(x.size() - 1));
    const double seam = std::fabs(x.front() - x.back());
    EXPECT_LE(seam, 4.0 * stepRms + 1e-6) << name;
  }
  EXPECT_GE(loops, 7);
  for (const char* name : {"SirenStinger", "SirenWail", "SirenYelp", "MenuMusic", "EngineLoop",
                           "HeartMonitorEmergency", "HeartMonitorFlatline"}) {
    EXPECT_TRUE(SoundSynth::IsLoop(name)) << name;
  }
  EXPECT_FALSE(SoundSynth::IsLoop("CloseDoor"));
}

TEST_F(SoundSynthTest, WailRisesAndFallsOverSecondsAndYelpDoesTheSameFast) {
  struct Sweep {
    const char* name;
    double minPeriod, maxPeriod;  // seconds
  };
  for (const Sweep& s : {Sweep{"SirenWail", 2.0, 8.0}, Sweep{"SirenYelp", 0.1, 0.5}}) {
    const std::vector<float> x = Samples(s.name);
    const double length = static_cast<double>(x.size()) / kRate;
    // Trace the pitch, then count its rises and falls.
    const double hop = s.minPeriod / 20.0;
    std::vector<double> hz;
    for (double t = 0.0; t < length; t += hop) hz.push_back(HzAt(x, t));
    const double low = *std::min_element(hz.begin(), hz.end());
    const double high = *std::max_element(hz.begin(), hz.end());
    EXPECT_GT(high / low, 1.8) << s.name << " sweeps " << low << " to " << high;
    EXPECT_NEAR(hz.front(), low, 0.1 * low) << s.name << " starts at the bottom";
    // Count peaks with hysteresis: a peak is a fall of a third of the sweep from the highest
    // point since the last trough.
    const double swing = (high - low) / 3.0;
    int peaks = 0;
    bool rising = true;
    double extreme = hz.front();
    for (double f : hz) {
      if (rising) {
        extreme = std::max(extreme, f);
        if (f < extreme - swing) {
          ++peaks;
          rising = false;
          extreme = f;
        }
      } else {
        extreme = std::min(extreme, f);
        if (f > extreme + swing) {
          rising = true;
          extreme = f;
        }
      }
    }
    ASSERT_GE(peaks, 1) << s.name;
    const double period = length / peaks;
    EXPECT_GE(period, s.minPeriod) << s.name;
    EXPECT_LE(period, s.maxPeriod) << s.name;
  }
}

TEST_F(SoundSynthTest, StingerAlternatesBetweenTwoPitches) {
  const std::vector<float> x = Samples("SirenStinger");
  const double length = static_cast<double>(x.size()) / kRate;
  const double first = HzAt(x, 0.25 * length), second = HzAt(x, 0.75 * length);
  EXPECT_GT(first / second, 1.15);
  EXPECT_NEAR(HzAt(x, 0.1 * length), first, 10.0);
  EXPECT_NEAR(HzAt(x, 0.9 * length), second, 10.0);
}

TEST_F(SoundSynthTest, SplashIsNoiseWhileSirensAndMonitorTonesAreTones) {
  struct Case {
    const char* name;
    double at;  // seconds into the clip
    bool noisy;
  };
  for (const Case& c : {Case{"WaterSplash", 0.03, true}, Case{"WaterSplash", 0.15, true},
                        Case{"Syringe", 0.2, true}, Case{"SirenWail", 1.0, false},
                        Case{"SirenYelp", 0.1, false}, Case{"HeartMonitorFlatline", 0.5, false}}) {
    const std::vector<float> x = Samples(c.name);
    // Syringe hiss lives above 3 kHz; judge every sound over the band where it has its energy.
    const double lo = c.name == std::string("Syringe") ? 3500.0 : 300.0;
    const double flatness =
        SpectralFlatness(x, static_cast<std::size_t>(Frames(c.at)), 2048, lo, lo + 5000.0);
    if (c.noisy) {
      EXPECT_GT(flatness, 0.25) << c.name << " at " << c.at;
    } else {
      EXPECT_LT(flatness, 0.05) << c.name << " at " << c.at;
    }
  }
}

TEST_F(SoundSynthTest, DoorThudIsShortAndLowAndClicksAreHigh) {
  const std::vector<float> thud = Samples("CloseDoor");
  EXPECT_LT(static_cast<double>(thud.size()) / kRate, 0.6);
  EXPECT_LT(SpectralCentroid(thud), 300.0);
  // Most of the energy is in the first quarter second: a thud, not a rumble.
  const double early = std::pow(Rms(thud, 0, static_cast<std::size_t>(Frames(0.25))), 2.0) * Frames(0.25);
  const double all = std::pow(Rms(thud), 2.0) * static_cast<double>(thud.size());
  EXPECT_GT(early / all, 0.9);

  EXPECT_LT(SpectralCentroid(Samples("EngineLoop")), 400.0);
  EXPECT_GT(SpectralCentroid(Samples("AudioFeedback")), 1000.0);
  EXPECT_LT(Samples("AudioFeedback").size(), static_cast<std::size_t>(Frames(0.1)));
}

TEST_F(SoundSynthTest, MonitorBeepIsShortFlatLineIsSteadyAndTheAlarmBeepsThreeTimes) {
  const std::vector<float> beep = Samples("HeartMonitorBeep");
  EXPECT_LT(static_cast<double>(beep.size()) / kRate, 0.3);
  EXPECT_NEAR(DominantHz(beep, 0, 2048, 300.0, 3000.0), 1000.0, 25.0);

  const std::vector<float> flat = Samples("HeartMonitorFlatline");
  const double length = static_cast<double>(flat.size()) / kRate;
  for (double at : {0.05, 0.5, 0.95}) EXPECT_NEAR(HzAt(flat, at * length), 1000.0, 10.0) << at;

  // Count bursts: stretches louder than a tenth of the peak, measured in 5 ms steps.
  const std::vector<float> alarm = Samples("HeartMonitorEmergency");
  const float peak = Peak(alarm);
  const std::size_t step = static_cast<std::size_t>(Frames(0.005));
  int bursts = 0;
  bool loud = false;
  for (std::size_t at = 0; at + step <= alarm.size(); at += step) {
    const bool now = Peak(alarm, at, at + step) > 0.1f * peak;
    if (now && !loud) ++bursts;
    loud = now;
  }
  EXPECT_EQ(bursts, 3);
}

TEST_F(SoundSynthTest, MenuMusicIsALongLoopWithABeat) {
  const std::vector<float> music = Samples("MenuMusic");
  EXPECT_GE(static_cast<double>(music.size()) / kRate, 8.0);
  // Level in 50 ms blocks swings with the kick on every half second.
  std::vector<double> level;
  for (std::size_t at = 0; at + Frames(0.05) <= music.size(); at += Frames(0.05)) {
    level.push_back(Rms(music, at, at + Frames(0.05)));
  }
  double onBeat = 0.0, offBeat = 0.0;
  for (std::size_t i = 0; i < level.size(); ++i) {
    // Blocks of 50 ms: index 0 of every 10 holds a beat, index 5 the gap before the hat.
    if (i % 10 == 0) onBeat += level[i];
    if (i % 10 == 4) offBeat += level[i];
  }
  EXPECT_GT(onBeat, 1.5 * offBeat);
}

}  // namespace
}  // namespace sv
