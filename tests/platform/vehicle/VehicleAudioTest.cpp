// The vehicle's engine, wind, tyre and drag loops and its siren sources, mixed by OpenAL's
// loopback device.

#include <algorithm>
#include <cmath>
#include <vector>

#include "VehicleFixture.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/vehicle/VehicleAudio.h"

namespace sv::test {
namespace {

/// Opened before the scene and closed after it, so every source outlives nothing it needs.
struct LoopbackDevice {
  // Static because it supplies the argument for constructing the device, before the rest of the
  // object is ready.
  static AudioDeviceSettings Headless() {
    AudioDeviceSettings s;
    s.Headless = true;
    return s;
  }
  AudioDevice device{Headless()};

  /// Loudest sample of the next `seconds` of the mix.
  float Peak(float seconds) {
    // Rendering moves the mix forward by this many frames, so two calls in a row hear successive
    // stretches of sound. The buffer holds two floats a frame, one for each stereo channel.
    const int frames = static_cast<int>(seconds * static_cast<float>(device.SampleRate()));
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    device.RenderLoopback(out.data(), frames);
    float peak = 0.0f;
    // Samples swing both ways around zero, so the absolute value is what counts.
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  }
};

// Bases are built in the order listed and destroyed in reverse, so the device must stay ahead of
// VehicleFixture: the scene's sources are then gone before it closes. Tests begin with a vehicle
// that has stood braked for a second, two looping but unstarted sirens attached, and the audio
// component running.
class VehicleAudioTest : public LoopbackDevice, public VehicleFixture {
 protected:
  VehicleController* car = nullptr;
  VehicleAudio* audio = nullptr;
  AudioSourceComponent* stinger = nullptr;
  AudioSourceComponent* wail = nullptr;

  void SetUp() override {
    VehicleFixture::SetUp();
    ASSERT_TRUE(device.IsOpen());
    car = MakeVehicle("Ambulance", {0, 0.2f, 0});
    audio = car->GetGameObject().AddComponent<VehicleAudio>();
    stinger = scene.CreateGameObject("Stinger", &car->GetTransform())
                  ->AddComponent<AudioSourceComponent>(SoundSynth::Make("SirenStinger"));
    wail = scene.CreateGameObject("Wail", &car->GetTransform())
               ->AddComponent<AudioSourceComponent>(SoundSynth::Make("SirenWail"));
    // Looped so that a siren cannot run out by itself during a test and be mistaken for one that
    // was silenced.
    for (AudioSourceComponent* s : {stinger, wail}) s->Source().SetLoop(true);
    // The null stands for a siren that this vehicle does not have; YelpSource must then report
    // null.
    audio->SetSirenSources(stinger, wail, nullptr);
    Run(1.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  }
  // The loops the audio component runs itself; the sirens are separate sources handed to it.
  std::vector<AudioSource*> Loops() {
    return {&audio->EngineSource(), &audio->WindSource(), &audio->TyreSource(), &audio->DragSource()};
  }
};

TEST_F(VehicleAudioTest, EngineAndWindFollowSpeedAndThrottle) {
  AudioSource& engine = audio->EngineSource();
  AudioSource& wind = audio->WindSource();
  EXPECT_TRUE(engine.IsPlaying());
  EXPECT_TRUE(engine.Loop());
  // Baselines taken at a standstill, against which the pitch and volume at speed are compared.
  const float idlePitch = engine.Pitch();
  const float idleVolume = engine.Volume();
  EXPECT_NEAR(idlePitch, audio->Settings().EngineIdlePitch, 0.4f);
  EXPECT_LT(wind.Volume(), 0.01f);
  EXPECT_GT(Peak(0.1f), 0.01f);  // the idle is heard

  Run(8.0f, [&] { Inputs(*car, 0, 1, 0, 0); });
  // The pitch and wind checks below mean nothing unless the car really got up to speed, so the
  // test stops here if it did not.
  ASSERT_GT(car->ForwardSpeed(), 24.0f);
  EXPECT_GT(engine.Pitch(), idlePitch + 0.8f);
  EXPECT_GT(engine.Volume(), idleVolume);
  EXPECT_LE(engine.Pitch(), audio->Settings().EngineMaxPitch);
  EXPECT_GT(wind.Volume(), 0.2f);
  EXPECT_LT(audio->TyreSource().Volume(), 0.01f);  // no skid on a straight
  EXPECT_LT(audio->DragSource().Volume(), 0.01f);  // and nothing to scrape along

  // Lifting off lets the revs fall back while the wind keeps blowing.
  const float flatOut = engine.Pitch();
  // Coasting keeps most of the speed, so the wind stays loud while the engine pitch drops with the
  // throttle released.
  Run(1.0f, [&] { Inputs(*car, 0, 0, 0, 0); });
  EXPECT_LT(engine.Pitch(), flatOut);
  EXPECT_GT(wind.Volume(), 0.2f);
}

TEST_F(VehicleAudioTest, TyresScreechInAHandbrakeSlide) {
  // Speed is given directly, so the slide starts without a run-up.
  car->GetGameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
  float loudest = 0.0f;
  Run(1.0f, [&] {
    Inputs(*car, 0.6f, 0, 0, 1);
    // The screech may rise and fade within the second, so the loudest moment is kept rather than
    // the last.
    loudest = std::max(loudest, audio->TyreSource().Volume());
  });
  EXPECT_GT(loudest, 0.4f);
  EXPECT_TRUE(audio->TyreSource().IsPlaying());
  // Braking straight ahead ends the slide, and the loop must fade out again.
  Run(6.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  EXPECT_LT(audio->TyreSource().Volume(), 0.01f);
}

TEST_F(VehicleAudioTest, BodyScrapingAlongAWallDrags) {
  GameObject* wall = scene.CreateGameObject("Wall");
  // The wall is 1 wide and centred at x 1.6, so its near face is at 1.1, close beside the car; in
  // z it runs from 0 to 80.
  wall->GetTransform().SetPosition({1.6f, 1, 40});
  wall->AddComponent<BoxCollider>()->SetSize({1, 2, 80});
  // Standing beside the wall makes no sound; the drag loop needs the scraping movement.
  EXPECT_LT(audio->DragSource().Volume(), 0.01f);
  car->GetGameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
  float loudest = 0.0f;
  Run(2.0f, [&] {
    Inputs(*car, 0.3f, 0.5f, 0, 0);  // leaning into the wall
    loudest = std::max(loudest, audio->DragSource().Volume());
  });
  EXPECT_GT(loudest, 0.2f);
}

TEST_F(VehicleAudioTest, MutedIsCompletelySilentAndUnmutingResumesOnlyWhatWasPlaying) {
  stinger->Source().Play();
  wail->Source().Play();
  wail->Source().Pause();  // the game holds this one itself
  Run(0.5f, [&] { Inputs(*car, 0, 1, 0, 0); });
  // Unless the stinger is really playing here, finding it paused and later resumed would prove
  // nothing.
  ASSERT_TRUE(stinger->Source().IsPlaying());
  EXPECT_GT(Peak(0.1f), 0.01f);

  audio->SetMuted(true);
  // Muting is checked after a step, as is unmuting further down.
  Steps(1);
  for (AudioSource* s : Loops()) EXPECT_FALSE(s->IsPlaying());
  // Paused, not stopped, so that it can carry on when the mute is lifted.
  EXPECT_TRUE(stinger->Source().IsPaused());
  // Compared with exactly zero: a mix with no playing source holds no samples at all above
  // silence.
  EXPECT_EQ(Peak(0.2f), 0.0f);
  // The game resuming its sirens while the screen is covered does not break the silence.
  stinger->Source().UnPause();
  Run(0.5f, [&] { Inputs(*car, 0, 1, 0, 0); });
  EXPECT_TRUE(stinger->Source().IsPaused());
  EXPECT_EQ(Peak(0.2f), 0.0f);

  audio->SetMuted(false);
  Steps(1);
  EXPECT_TRUE(stinger->Source().IsPlaying());
  // It was paused before the mute began, so unmuting must not start it.
  EXPECT_TRUE(wail->Source().IsPaused());
  EXPECT_TRUE(audio->EngineSource().IsPlaying());
  EXPECT_GT(Peak(0.1f), 0.01f);
  EXPECT_EQ(audio->StingerSource(), &stinger->Source());
  EXPECT_EQ(audio->YelpSource(), nullptr);
}

TEST_F(VehicleAudioTest, HiddenVehicleFallsSilent) {
  Steps(1);
  ASSERT_GT(Peak(0.1f), 0.01f);
  car->GetGameObject().SetActive(false);
  // Deactivation silences the loops at once, without a step in which the component could still
  // update them.
  for (AudioSource* s : Loops()) EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Peak(0.1f), 0.0f);
  car->GetGameObject().SetActive(true);
  // Coming back is checked after a step, when the engine loop must be running again.
  Steps(1);
  EXPECT_TRUE(audio->EngineSource().IsPlaying());
}

}  // namespace
}  // namespace sv::test
