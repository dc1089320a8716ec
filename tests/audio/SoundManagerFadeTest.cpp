/*
 * Checks how the sound manager fades single sounds in and out, by counting frames and comparing
 * the source's volume with a whole number of fade steps. The tests give a sound its own source,
 * run a frame, bring it to a starting state, ask for a fade, then run more frames and read back
 * volume, playback and wanted direction. The first step falls within the fade call itself, so a
 * volume read n frames later stands n + 1 steps from the start. Parameterized suites vary the time
 * scale, the silent state a fade out meets, and the call that interrupts it.
 */
#include <functional>

#include "SoundManagerFixture.h"
#include "TestNames.h"

namespace sv::soundtest {
namespace {

// Frames of 0.1 s: a fade moves the volume by 0.03 per frame, whatever the time scale.
constexpr float kFrame = 0.1f;
// 0.3 of volume per second times 0.1 s is 0.03, so a fade between 0 and 1 takes 34 steps: 33 leave
// 0.01 to go, and the last is cut off at the end value.
constexpr float kStep = 0.3f * kFrame;

struct FadeOutCase {
  float timeScale;
  bool stopWhenDone;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case, so it has
// to stay in the same namespace as the struct.
void PrintTo(const FadeOutCase& c, std::ostream* os) {
  *os << "time scale " << c.timeScale << (c.stopWhenDone ? ", stop" : ", keep playing");
}

class FadeOut : public SoundManagerTest, public ::testing::WithParamInterface<FadeOutCase> {};

// Counts the steps: one at the call, 10 more give 0.67, 21 more give 0.04 with the fade still on,
// and 3 more pass zero, where the volume is held at exactly 0 and the direction is cleared. A time
// scale of 0 must give the same numbers as 1.
TEST_P(FadeOut, TakesAboutThreeSecondsOfRealTimeAndEndsAsAsked) {
  const FadeOutCase& c = GetParam();
  AddSource(Sound::MenuMusic, 0.5);
  Frames(1, kFrame);
  manager->PlaySound(Sound::MenuMusic, 1.0f, 1.0f, true);
  Time::SetTimeScale(c.timeScale);
  Frames(1, kFrame);

  manager->FadeOutAudio(Sound::MenuMusic, c.stopWhenDone);
  AudioSource& music = Source(Sound::MenuMusic);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::MenuMusic), Dir::Out);
  EXPECT_NEAR(music.Volume(), 1.0f - kStep, 1e-4f);  // the first step is taken at once
  Frames(10, kFrame);
  EXPECT_NEAR(music.Volume(), 1.0f - 11 * kStep, 1e-4f);
  EXPECT_EQ(music.Pitch(), 1.0f);

  Frames(21, kFrame);  // 3.2 s in
  EXPECT_GT(music.Volume(), 0.0f);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::MenuMusic), Dir::Out);
  EXPECT_TRUE(music.IsPlaying());
  Frames(3, kFrame);  // 3.5 s in
  EXPECT_EQ(music.Volume(), 0.0f);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::MenuMusic), Dir::None);
  EXPECT_EQ(music.IsPlaying(), !c.stopWhenDone);
  // The mix has to be silent for both endings; when the sound is kept playing, the zero volume
  // alone does that.
  EXPECT_EQ(Peak(Render(device, 0.1).Mid()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeOut,
                         ::testing::Values(FadeOutCase{1.0f, true}, FadeOutCase{1.0f, false},
                                           FadeOutCase{0.0f, true}, FadeOutCase{0.25f, false}),
                         [](const auto& i) {
                           return sv::test::ParamName("TimeScale", i.param.timeScale,
                                                      i.param.stopWhenDone ? "Stop" : "KeepPlaying");
                         });

TEST_F(SoundManagerTest, FadeIsHeardInTheMix) {
  AddSource(Sound::MenuMusic, 0.5);
  Frames(1, kFrame);
  manager->PlaySound(Sound::MenuMusic, 1.0f, 1.0f, true);
  const double full = Level();
  manager->FadeOutAudio(Sound::MenuMusic, true);
  // 17 steps with the one in the call: 1 - 17 * 0.03 = 0.49. The measured level should fall in the
  // same proportion, within 2% of the full level.
  Frames(16, kFrame);
  const float volume = Source(Sound::MenuMusic).Volume();
  ASSERT_NEAR(volume, 0.49f, 1e-3f);
  EXPECT_NEAR(Level(), volume * full, 0.02 * full);
}

struct NotPlayingCase {
  const char* name;
  std::function<void(SoundManager&, AudioSource&)> leave;  // how the sound came to be not playing
};

void PrintTo(const NotPlayingCase& c, std::ostream* os) { *os << c.name; }

class FadeOutOfSilence : public SoundManagerTest, public ::testing::WithParamInterface<NotPlayingCase> {};

// Volume 0.8 is set once the sound is no longer playing, so a fade that took its first step would
// leave 0.77. Place and pause state are compared too, since the call must neither rewind nor
// resume the sound.
TEST_P(FadeOutOfSilence, DoesNothing) {
  AddSource(Sound::Bandage, 0.3);
  Frames(1, kFrame);
  AudioSource& bandage = Source(Sound::Bandage);
  GetParam().leave(*manager, bandage);
  manager->AdjustSound(Sound::Bandage, 1.0f, 0.8f);
  const float place = bandage.Time();
  ASSERT_FALSE(bandage.IsPlaying());

  manager->FadeOutAudio(Sound::Bandage, true);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::Bandage), Dir::None);
  Frames(5, kFrame);
  EXPECT_EQ(bandage.Volume(), 0.8f);
  // Goes by the case name, so renaming "Paused" in the list below breaks this check.
  EXPECT_EQ(bandage.IsPaused(), std::string(GetParam().name) == "Paused");
  EXPECT_EQ(bandage.Time(), place);
}

INSTANTIATE_TEST_SUITE_P(Sounds, FadeOutOfSilence,
                         ::testing::Values(NotPlayingCase{"NeverPlayed", [](SoundManager&, AudioSource&) {}},
                                           NotPlayingCase{"Paused",
                                                          [](SoundManager& m, AudioSource&) {
                                                            m.PlaySound(Sound::Bandage, 1.0f, 1.0f, false);
                                                            m.PauseSound(Sound::Bandage);
                                                          }},
                                           NotPlayingCase{"Ended",
                                                          [](SoundManager& m, AudioSource& s) {
                                                            m.PlaySound(Sound::Bandage, 1.0f, 1.0f, false);
                                                            // Puts the 0.3 s clip 0.01 s from its end; the
                                                            // loopback render then plays past it, so the source
                                                            // ends by itself. The buffer holds two floats for
                                                            // each of the 4410 frames.
                                                            s.SetTime(0.29f);
                                                            std::vector<float> drain(2 * 4410);
                                                            AudioDevice::Current()->RenderLoopback(
                                                                drain.data(), 4410);
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InterruptCase {
  const char* name;
  std::function<void(SoundManager&)> interrupt;
  Dir directionAfter;
  bool playingAtEnd;
  float volumeAtEnd;  // negative: the volume reached when interrupted, frozen
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class InterruptedFadeOut : public SoundManagerTest, public ::testing::WithParamInterface<InterruptCase> {};

// 11 steps bring the siren to 0.67 before the interruption. The 50 frames afterwards cover 5 s, so
// a fade out left running would reach 0 and stop the source, while a new fade in has ample time to
// climb the remaining 0.33.
TEST_P(InterruptedFadeOut, EndsTheFadeAtOnce) {
  const InterruptCase& c = GetParam();
  AddSource(Sound::SirenWail, 0.5);
  Frames(1, kFrame);
  manager->PlaySound(Sound::SirenWail, 1.0f, 1.0f, true);
  manager->FadeOutAudio(Sound::SirenWail, true);
  Frames(10, kFrame);
  AudioSource& siren = Source(Sound::SirenWail);
  const float reached = siren.Volume();
  ASSERT_NEAR(reached, 0.67f, 1e-3f);

  c.interrupt(*manager);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::SirenWail), c.directionAfter);
  // Well past the time the fade out would have needed to finish.
  float previous = siren.Volume();
  for (int frame = 0; frame < 50; ++frame) {
    Frames(1, kFrame);
    if (c.directionAfter == Dir::In) {
      EXPECT_GE(siren.Volume(), previous) << "frame " << frame;
    }
    previous = siren.Volume();
  }
  EXPECT_EQ(siren.IsPlaying(), c.playingAtEnd);
  EXPECT_FLOAT_EQ(siren.Volume(), c.volumeAtEnd < 0.0f ? reached : c.volumeAtEnd);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::SirenWail), Dir::None);
}

INSTANTIATE_TEST_SUITE_P(
    By, InterruptedFadeOut,
    ::testing::Values(
        InterruptCase{"Play", [](SoundManager& m) { m.PlaySound(Sound::SirenWail, 1.0f, 0.8f, true); },
                      Dir::None, true, 0.8f},
        InterruptCase{
            "PlayAt",
            [](SoundManager& m) { m.PlaySound(Sound::SirenWail, Vector3(0, 0, 4), 1.0f, 0.8f, true); },
            Dir::None, true, 0.8f},
        InterruptCase{"Stop", [](SoundManager& m) { m.StopSound(Sound::SirenWail); }, Dir::None, false,
                      -1.0f},
        InterruptCase{"FadeIn", [](SoundManager& m) { m.FadeInAudio(Sound::SirenWail, 1.0f, 0.3f, true); },
                      Dir::In, true, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, PlayDuringAFadeOutIsHeardAtTheRequestedVolume) {
  AddSource(Sound::MenuMusic, 0.5);
  Frames(1, kFrame);
  manager->PlaySound(Sound::MenuMusic, 1.0f, 1.0f, true);
  const double full = Level();
  manager->FadeOutAudio(Sound::MenuMusic, true);
  Frames(20, kFrame);
  // The fade has reached 1 - 21 * 0.03 = 0.37 and needs 13 more steps to end, so the 30 frames
  // below would expose one that kept running after the new play.
  manager->PlaySound(Sound::MenuMusic, 1.0f, 0.8f, true);
  EXPECT_LT(Source(Sound::MenuMusic).Time(), 0.01f);  // from the beginning
  Frames(30, kFrame);
  EXPECT_NEAR(Level(), 0.8 * full, 0.02 * full);
}

TEST_F(SoundManagerTest, FadeInStartsASilentSoundAndRaisesItToFullVolume) {
  AddSource(Sound::Radio_OnScene1, 0.5);
  Frames(1, kFrame);
  manager->FadeInAudio(Sound::Radio_OnScene1, 1.0f, 0.25f, true);
  AudioSource& radio = Source(Sound::Radio_OnScene1);
  EXPECT_TRUE(radio.IsPlaying());
  EXPECT_TRUE(radio.Loop());
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::Radio_OnScene1), Dir::In);
  EXPECT_NEAR(radio.Volume(), kStep, 1e-4f);
  Frames(15, kFrame);
  EXPECT_NEAR(radio.Volume(), 16 * kStep, 1e-4f);
  Frames(20, kFrame);
  EXPECT_EQ(radio.Volume(), 1.0f);  // the volume argument is not a target: a fade in ends at full
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::Radio_OnScene1), Dir::None);
  EXPECT_TRUE(radio.IsPlaying());
  EXPECT_GT(Level(), 0.05);
}

TEST_F(SoundManagerTest, FadeInOfAPlayingSoundRisesFromWhereItIsWithoutRestarting) {
  // The clip is not looped and has to outlast the test: 27 frames of 0.1 s follow the play call,
  // 2.7 s of its 3.0 s.
  AddSource(Sound::Radio_OnScene2, 3.0);
  Frames(1, kFrame);
  manager->PlaySound(Sound::Radio_OnScene2, 1.0f, 0.4f, false);
  Frames(5, kFrame);
  AudioSource& radio = Source(Sound::Radio_OnScene2);
  const float place = radio.Time();
  ASSERT_GT(place, 0.4f);

  manager->FadeInAudio(Sound::Radio_OnScene2, 1.0f, 1.0f, false);
  EXPECT_GE(radio.Time(), place);
  EXPECT_NEAR(radio.Volume(), 0.4f + kStep, 1e-4f);
  Frames(22, kFrame);
  EXPECT_EQ(radio.Volume(), 1.0f);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::Radio_OnScene2), Dir::None);
}

TEST_F(SoundManagerTest, FadeOutAfterAFadeInTakesOverAndStops) {
  AddSource(Sound::Radio_Random2, 0.5);
  Frames(1, kFrame);
  manager->FadeInAudio(Sound::Radio_Random2, 1.0f, 1.0f, true);
  Frames(10, kFrame);
  const float reached = Source(Sound::Radio_Random2).Volume();
  ASSERT_NEAR(reached, 0.33f, 1e-3f);
  manager->FadeOutAudio(Sound::Radio_Random2, true);
  // 10 steps down from 0.33 leave 0.03. With the fade in still running, the two would cancel out
  // and the volume would not fall.
  Frames(9, kFrame);
  EXPECT_NEAR(Source(Sound::Radio_Random2).Volume(), reached - 10 * kStep, 1e-3f);
  Frames(3, kFrame);
  EXPECT_FALSE(Source(Sound::Radio_Random2).IsPlaying());
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::Radio_Random2), Dir::None);
}

TEST_F(SoundManagerTest, SecondFadeTheSameWayTakesOverFromTheFirst) {
  AddSource(Sound::SirenYelp, 0.5);
  Frames(1, kFrame);
  manager->PlaySound(Sound::SirenYelp, 1.0f, 1.0f, true);
  manager->FadeOutAudio(Sound::SirenYelp, true);
  Frames(15, kFrame);
  ASSERT_NEAR(Source(Sound::SirenYelp).Volume(), 0.52f, 1e-3f);
  manager->AdjustSound(Sound::SirenYelp, 1.0f, 1.0f);  // brought back up, then faded again
  manager->FadeOutAudio(Sound::SirenYelp, false);
  Frames(5, kFrame);
  // One fade's pace from full volume; the first fade neither fights it nor ends it halfway.
  EXPECT_NEAR(Source(Sound::SirenYelp).Volume(), 1.0f - 6 * kStep, 1e-3f);
  // By now the first fade would have had its 34 steps and stopped the sound, while the second has
  // taken 26 and stands at 0.22.
  Frames(20, kFrame);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::SirenYelp), Dir::Out);
  EXPECT_TRUE(Source(Sound::SirenYelp).IsPlaying());
  Frames(10, kFrame);
  EXPECT_EQ(Source(Sound::SirenYelp).Volume(), 0.0f);
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::SirenYelp), Dir::None);
  EXPECT_TRUE(Source(Sound::SirenYelp).IsPlaying());  // the later call's choice: keep playing
}

}  // namespace
}  // namespace sv::soundtest
