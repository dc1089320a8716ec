// Footsteps fall once a head-bob cycle, in the sound of the ground underfoot.

#include <gtest/gtest.h>

#include <set>

#include "OnFootScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "player/FollowTransform.h"
#include "player/PlayerFootsteps.h"

namespace sv::test {
namespace {

using Surface = PlayerFootsteps::Surface;

TEST(Footsteps, OneStepABobCycleInTheSoundOfTheGroundUnderfoot) {
  // The device is declared before the scene, so it outlives the AudioSystem that is given a
  // reference to it.
  AudioDevice device{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    return s;
  }()};
  OnFootScene t;
  t.scene.AddSystem<AudioSystem>(device);
  SoundSynth synth;
  t.player.Footsteps->LoadClips(synth);
  t.Box("Lawn", "Terrain", {0.0f, 0.05f, 40.0f}, {20.0f, 0.1f, 20.0f});
  t.Box("Hall", "Interior", {0.0f, 0.05f, -40.0f}, {20.0f, 0.1f, 20.0f});

  t.Stand(50);
  EXPECT_EQ(t.player.Footsteps->StepCount(), 0);  // standing still makes no sound

  struct Case {
    const char* name;
    Vector3 where;
    Surface surface;
  };
  // The lawn and the hall are centred at z = 40 and z = -40, and their cases start at z = 36 and z
  // = -44, 4 units from the centre along z. The road case at z = 0 is far from both.
  const Case cases[] = {{"the road", {0, 2, 0}, Surface::Hard},
                        {"a lawn", {0, 2, 36}, Surface::Grass},
                        {"a hall", {0, 2, -44}, Surface::Floor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.Handler().SetSpawnPosition(c.where, Vector3::right() * 0.01f + Vector3::forward());
    t.Stand(60);
    // StepCount keeps running from case to case, so the count is read after the player has stood
    // for 60 frames, and only the steps of the walk are compared.
    const int before = t.player.Footsteps->StepCount();
    t.Walk(88, 1.0f);  // four bob cycles
    const int steps = t.player.Footsteps->StepCount() - before;
    EXPECT_GE(steps, 4);
    // At 22 frames a cycle, 88 frames make four steps; a fifth is allowed because the walk need
    // not begin at the start of a cycle.
    EXPECT_LE(steps, 5);
    EXPECT_EQ(t.player.Footsteps->LastSurface(), c.surface);
    EXPECT_TRUE(t.player.Footsteps->Source->Source().IsPlaying());
  }
}

TEST(Footsteps, EachGroundHasItsOwnClip) {
  EXPECT_EQ(PlayerFootsteps::SurfaceOfLayer(Layers::NameToLayer("Road")), Surface::Hard);
  // Layer -1, which is no real layer, falls back to the same surface as the road.
  EXPECT_EQ(PlayerFootsteps::SurfaceOfLayer(-1), Surface::Hard);
  // The set compares the sample data itself, so two surfaces sharing one sound would collapse into
  // a single entry and the final count would fall short.
  std::set<std::vector<float>> distinct;
  for (int i = 0; i < PlayerFootsteps::SurfaceCount; ++i) {
    auto clip = SoundSynth::Make(PlayerFootsteps::ClipName(static_cast<Surface>(i)));
    ASSERT_NE(clip, nullptr);
    EXPECT_LT(clip->Length(), 0.35f);  // a step, not a shuffle
    distinct.insert(clip->GetData());
  }
  EXPECT_EQ(distinct.size(), 3u);
}

TEST(FollowTransformTest, KeepsItsObjectAMetreToTheRightOfTheFollowedOne) {
  Scene scene;
  GameObject* leader = scene.CreateGameObject("Leader");
  auto* follower = scene.CreateGameObject("Follower")->AddComponent<FollowTransform>();
  follower->FollowObject = &leader->GetTransform();
  follower->Offset = {0.0f, 2.0f, 0.0f};
  // The expected point is the leader's (5, 0, -3), plus the offset (0, 2, 0), plus one unit along
  // its right, (0, 0, -1), which gives (5, 2, -4).
  leader->GetTransform().SetPositionAndRotation({5.0f, 0.0f, -3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
  scene.Frame(0.02f);
  // Turned a quarter to the right, its right is -z.
  EXPECT_LT(Vector3::Distance(follower->GetTransform().Position(), {5.0f, 2.0f, -4.0f}), 1e-5f);
  // With nothing to follow, the follower stays at its last position, even though the old leader
  // moves far away.
  follower->FollowObject.Reset();
  leader->GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
  scene.Frame(0.02f);
  EXPECT_LT(Vector3::Distance(follower->GetTransform().Position(), {5.0f, 2.0f, -4.0f}), 1e-5f);
}

}  // namespace
}  // namespace sv::test
