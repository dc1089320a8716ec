/*
 * Checks the sound manager's calls on single sounds: play, pause, stop, adjust and fade, plus how
 * its source list is filled and which manager is the shared instance. A test usually adds a source
 * for a list entry, runs a frame so that the manager starts, makes the call, and then reads the
 * source's state and the rendered audio. Rendering moves playback on, so Level and Render are part
 * of each timing sum: Level takes 0.1 s unless told otherwise, and a plain frame also takes 0.1 s.
 */
#include <functional>

#include "SoundManagerFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace sv::soundtest {
namespace {

// One manager call to be made on a sound whose list entry has no source. The sound is a parameter,
// so the same call can be tried on each way an entry can be empty.
struct EmptyEntryCase {
  const char* name;
  std::function<void(SoundManager&, Sound)> call;
};

void PrintTo(const EmptyEntryCase& c, std::ostream* os) { *os << c.name; }

class EmptyEntry : public SoundManagerTest, public ::testing::WithParamInterface<EmptyEntryCase> {};

// Three kinds of empty entry are tried: one that was never filled, one whose source was destroyed,
// and one past the end of the list. Another sound plays throughout as a witness, so a call that
// reached the wrong source would show in its state or its level.
TEST_P(EmptyEntry, ChangesNothing) {
  AddSource(Sound::WaterSplash);
  // Destroyed before use: the list still names it, but the entry reads empty.
  AudioSourceComponent* doomed = AddSource(Sound::EnterVehicle);
  scene.Destroy(&doomed->GetGameObject());
  Frames(1);
  ASSERT_EQ(manager->SourceList.size(),
            7u);  // NotificationBeep (4) was never filled, CloseDoor is past the end
  ASSERT_FALSE(manager->SourceList[4]);
  ASSERT_FALSE(manager->SourceList[6]);

  manager->PlaySound(Sound::WaterSplash, 1.0f, 0.5f, true);
  Frames(2);
  const double before = Level();
  ASSERT_GT(before, 0.03);
  const float placeBefore = Source(Sound::WaterSplash).Time();

  // Capture starts after the setup, so the empty log at the end speaks for the calls on empty
  // entries and the frames after them.
  LogCapture log;
  for (Sound empty : {Sound::NotificationBeep, Sound::EnterVehicle, Sound::CloseDoor}) {
    GetParam().call(*manager, empty);
    // This must hold straight after FadeInAudio and FadeOutAudio too: a fade is not even noted for
    // an entry without a source.
    EXPECT_EQ(manager->GetWantedFadeDirection(empty), Dir::None) << SoundManager::SoundName(empty);
  }
  // These frames give a fade or change started by mistake time to reach the witness before it is
  // checked.
  Frames(5);

  const AudioSource& witness = Source(Sound::WaterSplash);
  EXPECT_TRUE(witness.IsPlaying());
  EXPECT_GT(witness.Time(), placeBefore);
  EXPECT_EQ(witness.Volume(), 0.5f);
  EXPECT_EQ(witness.Pitch(), 1.0f);
  EXPECT_TRUE(witness.Loop());
  EXPECT_EQ(manager->GetWantedFadeDirection(Sound::WaterSplash), Dir::None);
  EXPECT_NEAR(Level(), before, 0.02 * before);
  EXPECT_TRUE(log.Entries().empty());
}

// Lambdas are used because PlaySound and AdjustSound are overloaded; each one fixes the overload
// through its arguments. A new manager call that takes a Sound can be covered by adding a row
// here.
INSTANTIATE_TEST_SUITE_P(
    Calls, EmptyEntry,
    ::testing::Values(
        EmptyEntryCase{"Play", [](SoundManager& m, Sound s) { m.PlaySound(s, 1.0f, 1.0f, true); }},
        EmptyEntryCase{"PlayAt",
                       [](SoundManager& m, Sound s) { m.PlaySound(s, Vector3(3, 0, 0), 1, 1, false); }},
        EmptyEntryCase{"Pause", [](SoundManager& m, Sound s) { m.PauseSound(s); }},
        EmptyEntryCase{"UnPause", [](SoundManager& m, Sound s) { m.UnPauseSound(s); }},
        EmptyEntryCase{"Stop", [](SoundManager& m, Sound s) { m.StopSound(s); }},
        EmptyEntryCase{"Adjust", [](SoundManager& m, Sound s) { m.AdjustSound(s, 2.0f, 0.1f); }},
        EmptyEntryCase{"AdjustLoop", [](SoundManager& m, Sound s) { m.AdjustSound(s, 2.0f, 0.1f, false); }},
        EmptyEntryCase{"FadeIn", [](SoundManager& m, Sound s) { m.FadeInAudio(s, 1.0f, 1.0f, true); }},
        EmptyEntryCase{"FadeOut", [](SoundManager& m, Sound s) { m.FadeOutAudio(s, true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, PlayingASoundAgainRestartsItInsteadOfOverlapping) {
  AddSource(Sound::NotificationBeep, 0.6);
  Frames(1);
  manager->PlaySound(Sound::NotificationBeep, 1.0f, 1.0f, false);
  const double single = Level();
  ASSERT_GT(single, 0.05);
  // Level has already rendered 0.1 s, so this reaches 0.3 s of the 0.6 s clip, and 132 cycles in
  // 0.3 s is 440 Hz. In phase, an overlapping voice would raise the level far beyond the 3 percent
  // allowed below.
  Render(device, 0.2);  // 132 whole cycles in: a second voice would add in phase
  ASSERT_NEAR(Source(Sound::NotificationBeep).Time(), 0.3f, 0.01f);

  manager->PlaySound(Sound::NotificationBeep, 1.0f, 1.0f, false);
  EXPECT_LT(Source(Sound::NotificationBeep).Time(), 0.01f);
  EXPECT_NEAR(Level(), single, 0.03 * single);
  // With the 0.1 s from Level this is 0.52 s after the restart, just short of the clip's 0.6 s.
  // Without the restart the sound would have stood at 0.82 s and been over. The next 0.1 s brings
  // it to 0.62 s, past the end.
  Render(device, 0.42);
  EXPECT_TRUE(Source(Sound::NotificationBeep).IsPlaying());  // one clip length from the restart
  Render(device, 0.1);
  EXPECT_FALSE(Source(Sound::NotificationBeep).IsPlaying());
  EXPECT_EQ(Peak(Render(device, 0.1).Mid()), 0.0f);
}

TEST_F(SoundManagerTest, PlaySetsPitchVolumeAndLoopingAndIsHeardAtThatVolume) {
  AddSource(Sound::MenuMusic, 0.5);
  Frames(1);
  manager->PlaySound(Sound::MenuMusic, 1.0f, 1.0f, true);
  const double full = Level();
  manager->PlaySound(Sound::MenuMusic, 1.0f, 0.25f, true);
  // Volume scales the amplitude linearly, so a quarter of the volume gives a quarter of the level.
  // Both levels are measured from the start of a play, over the same stretch of the clip.
  EXPECT_NEAR(Level(), 0.25 * full, 0.01 * full);
  Render(device, 1.0);  // twice the clip's length: looping keeps it going
  EXPECT_TRUE(Source(Sound::MenuMusic).IsPlaying());

  manager->PlaySound(Sound::MenuMusic, 2.0f, 1.0f, false);
  EXPECT_EQ(Source(Sound::MenuMusic).Pitch(), 2.0f);
  EXPECT_FALSE(Source(Sound::MenuMusic).Loop());
  Render(device, 0.3);  // at double speed the half-second clip is over
  EXPECT_FALSE(Source(Sound::MenuMusic).IsPlaying());
}

TEST_F(SoundManagerTest, PauseKeepsThePlaceAdjustChangesWithoutRestarting) {
  AddSource(Sound::Radio_Random1, 2.0);
  Frames(1);
  manager->PlaySound(Sound::Radio_Random1, 1.0f, 1.0f, false);
  Frames(3);
  AudioSource& source = Source(Sound::Radio_Random1);
  const float place = source.Time();
  ASSERT_NEAR(place, 0.3f, 0.01f);

  manager->PauseSound(Sound::Radio_Random1);
  Frames(3);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), place);
  EXPECT_EQ(Peak(Render(device, 0.1).Mid()), 0.0f);
  manager->UnPauseSound(Sound::Radio_Random1);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(Level(), 0.05);
  // Level rendered 0.1 s after the unpause, which is the whole advance expected: the sound goes on
  // from its held place and not from zero.
  EXPECT_NEAR(source.Time(), place + 0.1f, 0.01f);

  const float beforeAdjust = source.Time();
  manager->AdjustSound(Sound::Radio_Random1, 1.5f, 0.5f);
  EXPECT_NEAR(source.Time(), beforeAdjust, 0.001f);
  EXPECT_EQ(source.Pitch(), 1.5f);
  EXPECT_EQ(source.Volume(), 0.5f);
  EXPECT_FALSE(source.Loop());  // the three-argument form leaves looping alone
  manager->AdjustSound(Sound::Radio_Random1, 1.0f, 0.5f, true);
  EXPECT_TRUE(source.Loop());
  EXPECT_TRUE(source.IsPlaying());
  // The four-argument adjust put the pitch back to 1, so 0.1 s of rendering moves the place by 0.1
  // s. At the earlier pitch of 1.5 it would move by 0.15 s and miss the tolerance.
  Render(device, 0.1);
  EXPECT_NEAR(source.Time(), beforeAdjust + 0.1f, 0.01f);

  // Stopping rewinds to zero, where pausing kept the place.
  manager->StopSound(Sound::Radio_Random1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(SoundManagerTest, PositionalPlayIsHeardFromThereAndPlainPlayFromNowhere) {
  scene.CreateGameObject("Camera")->AddComponent<AudioListenerComponent>();  // at the origin, facing +z
  AudioSourceComponent* door = AddSource(Sound::EnterVehicle, 2.0);
  Frames(1);

  manager->PlaySound(Sound::EnterVehicle, Vector3(-8, 0, 0), 1.0f, 1.0f, false);
  EXPECT_EQ(door->GetTransform().Position(), Vector3(-8, 0, 0));
  EXPECT_TRUE(door->Source().IsSpatial());
  Stereo out = Render(device, 0.1);
  EXPECT_GT(Rms(out.left, 256), 2.0 * Rms(out.right, 256));

  manager->PlaySound(Sound::EnterVehicle, Vector3(8, 0, 0), 1.0f, 1.0f, false);
  Frames(1);
  out = Render(device, 0.1);
  EXPECT_GT(Rms(out.right, 256), 2.0 * Rms(out.left, 256));

  // The same source was last played at x = 8, so the plain overload has to clear the spatial flag
  // itself, or the sound would still lean to the right.
  manager->PlaySound(Sound::EnterVehicle, 1.0f, 1.0f, false);
  EXPECT_FALSE(door->Source().IsSpatial());
  out = Render(device, 0.1);
  EXPECT_NEAR(Rms(out.left, 256) / Rms(out.right, 256), 1.0, 0.05);
}

// This overload takes a source directly instead of a list entry. The component's enabled state
// follows the calls: playing switches it on, and stopping switches it off again.
TEST_F(SoundManagerTest, GivenSourceIsEnabledToPlayAndDisabledWhenStopped) {
  GameObject* holder = scene.CreateGameObject("Horn");
  auto* horn = holder->AddComponent<AudioSourceComponent>(SineClip(440.0, 2.0, 0.2f));
  horn->SetEnabled(false);
  Frames(1);

  manager->PlaySound(horn, 1.0f, 0.6f, true);
  EXPECT_TRUE(horn->Enabled());
  EXPECT_TRUE(horn->Source().IsPlaying());
  EXPECT_EQ(horn->Source().Volume(), 0.6f);
  EXPECT_TRUE(horn->Source().Loop());
  EXPECT_GT(Level(), 0.03);

  manager->StopSound(horn);
  EXPECT_FALSE(horn->Enabled());
  EXPECT_FALSE(horn->Source().IsPlaying());
  horn->Source().Play();  // disabled: refuses
  EXPECT_FALSE(horn->Source().IsPlaying());
  EXPECT_EQ(Peak(Render(device, 0.1).Mid(), 256), 0.0f);

  // No expectation follows these calls: they pass by returning, since a null source has to be
  // ignored and not dereferenced.
  manager->PlaySound(static_cast<AudioSourceComponent*>(nullptr), 1.0f, 1.0f, false);
  manager->StopSound(static_cast<AudioSourceComponent*>(nullptr));
}

TEST_F(SoundManagerTest, CreatedSourcesHoldTheSynthesisedClipOfEachTableName) {
  SoundSynth synth;
  manager->CreateSources(synth);
  ASSERT_EQ(manager->SourceList.size(), SoundManager::SoundCount);
  const std::vector<std::string>& synthNames = SoundSynth::ClipNames();
  // The synth may know more clips than the table has sounds, but its first SoundCount names must
  // match the table index by index.
  ASSERT_GE(synthNames.size(), SoundManager::SoundCount);
  for (Sound sound : SoundManager::AllSounds()) {
    const auto index = static_cast<std::size_t>(sound);
    const std::string_view name = SoundManager::SoundName(sound);
    EXPECT_EQ(name, synthNames[index]) << "the synth lists the table in its order";
    AudioSourceComponent* component = manager->SourceList[index].Get();
    ASSERT_NE(component, nullptr) << name;
    EXPECT_EQ(component->GetGameObject().Name(), name);
    EXPECT_EQ(&component->GetTransform().Parent()->GetGameObject(), &manager->GetGameObject());
    ASSERT_NE(component->Source().Clip(), nullptr) << name;
    EXPECT_EQ(component->Source().Clip()->Name(), name);
    EXPECT_EQ(component->Source().MixerGroup(), &mixer) << name;
  }
  Frames(1);
  for (Sound sound : {Sound::NotificationBeep, Sound::SirenWail, Sound::CloseDoor}) {
    manager->PlaySound(sound, 1.0f, 1.0f, false);
    EXPECT_GT(Level(0.05), 0.01) << SoundManager::SoundName(sound);
    // Each sound is stopped before the next one plays, so the level measured belongs to one sound
    // alone.
    manager->StopSound(sound);
  }
}

TEST_F(SoundManagerTest, NewestManagerIsTheInstanceUntilItGoes) {
  EXPECT_EQ(SoundManager::Instance, manager);
  auto* second = scene.CreateGameObject("SecondSound")->AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::Instance, second);
  // The older manager goes first. It may clear Instance only if it is the instance itself;
  // clearing it regardless would lose the second manager here.
  scene.Destroy(&manager->GetGameObject());
  Frames(1);
  EXPECT_EQ(SoundManager::Instance, second);
  scene.Destroy(&second->GetGameObject());
  Frames(1);
  EXPECT_EQ(SoundManager::Instance, nullptr);
}

TEST_F(SoundManagerTest, WithoutAMixerSoundsStillPlayAndTheGapIsSaidOnce) {
  manager->MainAudioMixer = nullptr;
  // The source's own mixer group is removed as well, so the fixture's mixer has no hold on this
  // sound. The temporary mute then has nothing to act through, and the sound stays audible while
  // MasterVolume keeps its 0.
  AddSource(Sound::AudioFeedback, 2.0)->Source().SetMixerGroup(nullptr);
  LogCapture log;
  Frames(3);
  EXPECT_EQ(log.Count("sound: no main audio mixer; pitch and mute are not applied"), 1);
  manager->TempMuteSound();
  manager->PlaySound(Sound::AudioFeedback, 1.0f, 1.0f, false);
  EXPECT_GT(Level(), 0.05);
  EXPECT_EQ(MixerValue("MasterVolume"), 0.0f);
}

}  // namespace
}  // namespace sv::soundtest
