/*
 * Checks how the sound manager drives two master values of the mixer: MasterPitch from the game's
 * time scale, and MasterVolume from the saved sound setting together with the temporary mute. The
 * tests play sources through the manager, run frames, then compare both the mixer value and the
 * audio rendered from the device. A changed time scale gets a frame before MasterPitch is read,
 * because the manager passes it on during the frame.
 */
#include <functional>
#include <vector>

#include "SoundManagerFixture.h"
#include "TestNames.h"

namespace sv::soundtest {
namespace {

class TimeScalePitch : public SoundManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(TimeScalePitch, EverySoundPlaysAtTheGameSpeed) {
  const float scale = GetParam();
  AddSource(Sound::MenuMusic, 2.0);
  Frames(1);
  manager->PlaySound(Sound::MenuMusic, 1.0f, 1.0f, true);
  Time::SetTimeScale(scale);
  Frames(1);
  EXPECT_FLOAT_EQ(MixerValue("MasterPitch"), scale);
  // The 2 second clip keeps the looping music from wrapping between the two readings: 0.4 s of
  // rendering moves it 0.8 s at scale 2, 0.2 s at scale 0.5 and not at all at 0.
  const float before = Source(Sound::MenuMusic).Time();
  Render(device, 0.4);
  EXPECT_NEAR(Source(Sound::MenuMusic).Time() - before, 0.4f * scale, 0.01f);
  EXPECT_EQ(Source(Sound::MenuMusic).Pitch(), 1.0f);  // the source's own pitch is left alone
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScalePitch, ::testing::Values(1.0f, 0.5f, 2.0f, 0.0f),
                         [](const auto& i) { return sv::test::ParamName("TimeScale", i.param); });

TEST_F(SoundManagerTest, PausedGameHoldsEverySoundSilentAndTheFirstFrameAfterBringsItBack) {
  AddSource(Sound::MenuMusic, 2.0);
  AddSource(Sound::NotificationBeep, 0.5, 660.0);
  Frames(1, 0.02f);
  manager->PlaySound(Sound::MenuMusic, 1.0f, 1.0f, true);
  Frames(5, 0.02f);
  const double running = Level();

  Time::SetTimeScale(0.0f);
  Frames(1, 0.02f);
  EXPECT_EQ(MixerValue("MasterPitch"), 0.0f);
  AudioSource& music = Source(Sound::MenuMusic);
  const float heldAt = music.Time();
  manager->PlaySound(Sound::NotificationBeep, 1.0f, 1.0f, false);  // a toast while paused
  // Twenty frames of 0.05 s make a full second, twice the beep's length, so a beep that ran on
  // unheard would be over by the checks below.
  Frames(20, 0.05f);
  EXPECT_EQ(Peak(Render(device, 0.2).Mid()), 0.0f);
  EXPECT_FLOAT_EQ(music.Time(), heldAt);
  EXPECT_TRUE(music.IsPlaying());  // held, not stopped
  EXPECT_EQ(Source(Sound::NotificationBeep).Time(), 0.0f);
  EXPECT_TRUE(Source(Sound::NotificationBeep).IsPlaying());

  Time::SetTimeScale(1.0f);
  Frames(1, 0.02f);
  EXPECT_EQ(MixerValue("MasterPitch"), 1.0f);
  EXPECT_NEAR(music.Time(), heldAt + 0.02f, 0.005f);  // resumed where it was
  EXPECT_GT(Level(), running);                        // the held beep joins the music
  // The 0.02 s frame and the 0.1 s that Level renders add up to 0.12 s, so the beep starts from
  // its beginning once the pause ends.
  EXPECT_NEAR(Source(Sound::NotificationBeep).Time(), 0.12f, 0.01f);
}

enum class Call { TempMute, TempUnmute, UpdateSettings };

struct MuteCase {
  const char* name;
  bool soundEnabled;
  std::vector<Call> calls;
  bool silent;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const MuteCase& c, std::ostream* os) { *os << c.name; }

class Mute : public SoundManagerTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(Mute, MasterVolumeFollowsThePauseAndTheSettings) {
  const MuteCase& c = GetParam();
  // Set before the first frame, since a later change to the record needs UpdateSettings to take
  // effect.
  SaveDataManager::Instance->PlayerSettings.SoundEnabled = c.soundEnabled;
  AddSource(Sound::AudioFeedback, 2.0);
  Frames(1);  // the manager starts and applies the settings
  manager->PlaySound(Sound::AudioFeedback, 1.0f, 1.0f, true);
  for (Call call : c.calls) {
    switch (call) {
      case Call::TempMute: manager->TempMuteSound(); break;
      case Call::TempUnmute: manager->TempUnmuteSound(); break;
      case Call::UpdateSettings: manager->UpdateSettings(); break;
    }
  }
  Frames(1);

  EXPECT_EQ(MixerValue("MasterVolume"), c.silent ? -80.0f : 0.0f);
  const std::vector<float> out = Render(device, 0.2).Mid();
  if (c.silent) {
    EXPECT_EQ(Peak(out), 0.0f);
  } else {
    EXPECT_GT(Rms(out, 256), 0.05);
  }
  EXPECT_TRUE(Source(Sound::AudioFeedback).IsPlaying());  // muting never stops a sound
}

// The temporary mute is a flag and not a count: in TempMuteTwiceThenUnmute one unmute undoes two
// mutes. The mute and the saved setting each silence the master alone, so lifting one must leave
// the other in force.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mute,
    ::testing::Values(
        MuteCase{"SoundOn", true, {}, false}, MuteCase{"SoundOff", false, {}, true},
        MuteCase{"TempMute", true, {Call::TempMute}, true},
        MuteCase{"TempMuteTwiceThenUnmute", true, {Call::TempMute, Call::TempMute, Call::TempUnmute}, false},
        MuteCase{"SoundOffStaysOffAfterAPause", false, {Call::TempMute, Call::TempUnmute}, true},
        MuteCase{"SettingsDoNotCutThroughAPause", true, {Call::TempMute, Call::UpdateSettings}, true},
        MuteCase{
            "SettingsAfterThePause", true, {Call::TempMute, Call::TempUnmute, Call::UpdateSettings}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, SettingsChangedLaterApplyOnUpdate) {
  AddSource(Sound::Syringe, 2.0);
  Frames(1);
  manager->PlaySound(Sound::Syringe, 1.0f, 1.0f, true);
  SaveDataManager::Instance->PlayerSettings.SoundEnabled = false;
  Frames(1);
  EXPECT_GT(Level(), 0.05);  // nothing reads the record on its own
  manager->UpdateSettings();
  Frames(1);
  EXPECT_EQ(Peak(Render(device, 0.1).Mid()), 0.0f);
  SaveDataManager::Instance->PlayerSettings.SoundEnabled = true;
  manager->UpdateSettings();
  Frames(1);
  EXPECT_GT(Level(), 0.05);
}

TEST_F(SoundManagerTest, FadeGoesOnWhileThePauseMutesAndHoldsTheSound) {
  AddSource(Sound::MenuMusic, 0.5);
  Frames(1);
  manager->PlaySound(Sound::MenuMusic, 1.0f, 1.0f, true);
  manager->FadeOutAudio(Sound::MenuMusic, true);
  manager->TempMuteSound();
  Time::SetTimeScale(0.0f);
  // The fade has to finish at time scale 0, so it cannot count scaled time. The music loops, and a
  // held source still reports that it is playing, so it is the fade that makes the next check
  // pass.
  Frames(40);
  EXPECT_FALSE(Source(Sound::MenuMusic).IsPlaying());
  Time::SetTimeScale(1.0f);
  manager->TempUnmuteSound();
  Frames(1);
  EXPECT_EQ(Peak(Render(device, 0.1).Mid()), 0.0f);  // the faded-out music does not come back
}

}  // namespace
}  // namespace sv::soundtest
