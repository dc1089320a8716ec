/*
 * Wears fires down with a real stream of water and checks health, emission rates, collider and the
 * out state together. Water counts only when it comes from a hose with its
 * WaterParticleCollisionHandler, and it acts frame by frame, so the tests step the scene and read
 * the fire afterwards. Once a fire is out its collider is off and water flies on; ResetFire brings
 * everything back.
 */
#include "FireFixture.h"
#include "platform/physics/Collider.h"

namespace sv::test {
namespace {

using FireHandlerTest = FireFixture;

TEST_F(FireHandlerTest, AFireOfDifficultyHalfGoesOutAfterOneAndAHalfSecondsOfWater) {
  FireGroupHandler* group = Location("fire/Test Street", {{{0, 0, 10}, 0.5f}});
  FireHandler* fire = Fire(group);
  const float flames = fire->FireMain->GetSettings().emissionRate;
  // The nozzle is 6 m from the fire, so the water needs some frames to arrive; the time is
  // therefore counted from the first loss of health and not from Play.
  WaterParticleCollisionHandler* hose = Hose({0, 1.5f, 4}, {0, 1.2f, 10});
  Stream(hose).Play();

  int firstWet = -1, out = -1;
  bool checkedHalfway = false;
  for (int frame = 0; frame < 300 && out < 0; ++frame) {
    scene.Frame(kDt);
    if (firstWet < 0 && fire->FireHealth < 0.5f) firstWet = frame;
    if (!checkedHalfway && fire->FireHealth <= 0.25f) {
      // `flames` was read at health 0.5, so it is scaled by health / 0.5, while the initial smoke
      // rate belongs to health 1 and is scaled by health alone. At 0.25 the flames are at half of
      // `flames` and the smoke at a quarter of its initial rate.
      checkedHalfway = true;
      // Flames, glow and smoke thin out with the health left.
      EXPECT_NEAR(fire->FireMain->GetSettings().emissionRate, flames * fire->FireHealth / 0.5f, 1e-3f);
      EXPECT_NEAR(fire->FireSmoke->GetSettings().emissionRate,
                  fire->InitialFireSmokeEmissionRate * fire->FireHealth, 1e-3f);
    }
    if (fire->IsFireExtinguished) out = frame;
  }
  ASSERT_GE(firstWet, 0) << "the stream never reached the fire";
  ASSERT_GE(out, 0) << "the fire never went out";
  // The first wet frame took health too, hence the + 1. Each wet frame of 1/60 s takes 1/180, so a
  // health of 0.5 lasts 90 frames, or 1.5 s.
  const float seconds = static_cast<float>(out - firstWet + 1) * kDt;
  EXPECT_NEAR(seconds, 1.5f, 1.5f * kDt) << "a third of the frame time per frame of water";
  EXPECT_TRUE(checkedHalfway);
  EXPECT_FALSE(fire->SelfCollider->Enabled());
  EXPECT_EQ(fire->FireMain->GetSettings().emissionRate, 0.0f);
  EXPECT_TRUE(group->IsAllFiresExtinguished());
}

TEST_F(FireHandlerTest, WaterOnAFireThatIsOutPassesThroughToWhatIsBehind) {
  FireGroupHandler* group = Location("fire/Test Street", {{{0, 0, 10}, 0.2f}});
  FireHandler* fire = Fire(group);
  Box("Wall", {0, 2, 16}, {8, 6, 1}, "Buildings");
  WaterParticleCollisionHandler* hose = Hose({0, 1.5f, 4}, {0, 2.0f, 10});
  Stream(hose).Play();
  // Health 0.2 needs 36 wet frames, which leaves the rest of the 90 for the water's flight.
  Frames(90);
  ASSERT_TRUE(fire->IsFireExtinguished);
  const float health = fire->FireHealth;
  const int steamBefore = hose->SteamParticles->ParticleCount();

  std::vector<ParticleCollisionEvent> events;
  int onFire = 0;
  for (int i = 0; i < 60; ++i) {
    scene.Frame(kDt);
    onFire += Stream(hose).GetCollisionEvents(fire->GetGameObject(), events);
  }
  EXPECT_EQ(onFire, 0);
  EXPECT_EQ(fire->FireHealth, health);
  EXPECT_TRUE(fire->IsFireExtinguished);
  // Old steam may fade during these frames, so the count may fall but not rise.
  EXPECT_LE(hose->SteamParticles->ParticleCount(), steamBefore) << "no new steam";
  EXPECT_GT(hose->BuildingSplash->ParticleCount(), 0) << "the water reaches the wall behind";
}

TEST_F(FireHandlerTest, OnlyHoseWaterWearsAFireDown) {
  FireGroupHandler* group = Location("fire/Test Street", {{{0, 0, 10}, 1.0f}});
  FireHandler* fire = Fire(group);
  // A jet that is not a hose's: no water handler on it.
  GameObject* jet = scene.CreateGameObject("Sprinkler");
  jet->GetTransform().SetPosition({0, 1, 4});
  ParticleSystem::Settings s = effects.Hose;
  // The hose's settings wait for Play, so the jet is told to start by itself; without gravity it
  // keeps level on its way to the fire.
  s.playOnAwake = true;
  s.gravityModifier = 0.0f;
  auto* system = jet->AddComponent<ParticleSystem>(s);
  Frames(60);
  std::vector<ParticleCollisionEvent> events;
  // Shows the jet does hit the fire, so the untouched health below is not the result of a miss.
  EXPECT_GT(system->GetCollisionEvents(fire->GetGameObject(), events), 0);
  EXPECT_EQ(fire->FireHealth, 1.0f);
}

TEST_F(FireHandlerTest, ResetLightsItAgainAtItsDifficultyAndRatesNeverGoBelowZero) {
  FireGroupHandler* group = Location("fire/Test Street", {{{0, 0, 0}, 2.0f}});
  FireHandler* fire = Fire(group);
  const float authored = fire->InitialFireGlowEmissionRate;
  ASSERT_GT(authored, 0.0f);
  EXPECT_EQ(fire->FireHealth, 2.0f);
  EXPECT_NEAR(fire->FireGlow->GetSettings().emissionRate, 2.0f * authored, 1e-4f) << "a fierce fire burns thicker";

  // A last frame of water can take health below zero, and the rate has to stop at zero instead of
  // following it.
  fire->FireHealth = -0.3f;
  fire->UpdateFireVisuals();
  EXPECT_EQ(fire->FireGlow->GetSettings().emissionRate, 0.0f);
  fire->ExtinguishFire();
  EXPECT_FALSE(fire->SelfCollider->Enabled());

  fire->ResetFire();
  EXPECT_FALSE(fire->IsFireExtinguished);
  EXPECT_EQ(fire->FireHealth, 2.0f);
  EXPECT_TRUE(fire->SelfCollider->Enabled());
  // Compared with the rate authored for health 1, so a reset that scaled from the zero left by the
  // extinguished fire would fail.
  EXPECT_NEAR(fire->FireGlow->GetSettings().emissionRate, 2.0f * authored, 1e-4f);
}

}  // namespace
}  // namespace sv::test
