/*
 * Stands a player box in a fire's particles and counts how often its detector raises TouchedFire.
 * One test expects touches from flames and none after the fire is out; the other lets glow, smoke
 * and hose water collide with the player and expects none. The effects have to be changed before
 * Location or Hose is called, as both build from them.
 */
#include "FireFixture.h"
#include "fire/FireCollisionDetector.h"

namespace sv::test {
namespace {

using FireCollisionDetectorTest = FireFixture;

TEST_F(FireCollisionDetectorTest, FlamesTouchingThePlayerRaiseTheEventUntilTheFireIsOut) {
  FireGroupHandler* group = Location("fire/Test Street", {{{0, 0, 0}, 1.0f}});
  GameObject* player = Box("Player", {0, 1.5f, 0}, {0.6f, 1.8f, 0.6f}, "Player");
  auto* detector = player->AddComponent<FireCollisionDetector>();
  int touches = 0;
  detector->TouchedFire.Add([&] { ++touches; });
  Frames(60);
  EXPECT_GE(touches, 3) << "standing in the flames";

  // Setting the health by hand does not thin the flames, so the visuals are updated before the
  // fire is put out.
  Fire(group)->FireHealth = 0.0f;
  Fire(group)->UpdateFireVisuals();
  Fire(group)->ExtinguishFire();
  Frames(90);  // the last flames burn out
  touches = 0;
  Frames(30);
  EXPECT_EQ(touches, 0);
}

TEST_F(FireCollisionDetectorTest, GlowSmokeAndWaterDoNotBurn) {
  // Glow and smoke made to collide with the player: still not flames.
  effects.Glow.collision = effects.Flames.collision;
  effects.Smoke.collision = effects.Flames.collision;
  // With no flames emitted, a touch could come only from glow, smoke or water.
  effects.Flames.emissionRate = 0.0f;
  Location("fire/Test Street", {{{0, 0, 0}, 1.0f}});
  GameObject* player = Box("Player", {0, 2.5f, 0}, {2, 3, 2}, "Player");
  auto* detector = player->AddComponent<FireCollisionDetector>();
  effects.Hose.collision.layerMask = Layers::GetMask({"Player", "Fire"});
  WaterParticleCollisionHandler* hose = Hose({0, 2.5f, -6}, {0, 2.5f, 0});
  Stream(hose).Play();
  int touches = 0;
  detector->TouchedFire.Add([&] { ++touches; });
  Frames(60);
  std::vector<ParticleCollisionEvent> events;
  // Without this the zero below would also pass if the stream missed.
  EXPECT_GT(Stream(hose).GetCollisionEvents(*player, events), 0) << "the water does reach the player";
  EXPECT_EQ(touches, 0);
}

}  // namespace
}  // namespace sv::test
