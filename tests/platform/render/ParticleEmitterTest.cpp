/*
 * Runs a particle emitter in a bare scene, stepping frames of 0.02 s, and compares its particles
 * and billboards with values worked out by hand. Nothing is drawn, so no graphics device is
 * needed.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleEmitter.h"

namespace sv {
namespace {

struct EmitterScene {
  Scene scene;
  // Built from the scene, so it must stay declared after it.
  ParticleEmitter* emitter = scene.CreateGameObject("Emitter")->AddComponent<ParticleEmitter>();
  EmitterScene() {
    Random::InitState(7);
    auto& s = emitter->GetSettings();
    s.velocitySpread = 0.0f;
  }
};

TEST(ParticleEmitter, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  EmitterScene t;
  auto& s = t.emitter->GetSettings();
  s.emissionRate = 10.0f;
  s.startLifetime = 1.0f;
  for (int i = 0; i < 25; ++i) t.scene.Frame(0.02f);  // 0.5 s
  EXPECT_NEAR(static_cast<int>(t.emitter->Particles().size()), 5, 1);
  for (int i = 0; i < 100; ++i) t.scene.Frame(0.02f);  // steady state: rate times lifetime
  EXPECT_NEAR(static_cast<int>(t.emitter->Particles().size()), 10, 1);
  t.emitter->SetEmitting(false);
  // 55 frames are 1.1 s, just over the lifetime of 1 s, so even the youngest particle has died.
  for (int i = 0; i < 55; ++i) t.scene.Frame(0.02f);
  EXPECT_TRUE(t.emitter->Particles().empty());
}

TEST(ParticleEmitter, ParticlesFlyUnderGravityAndFadeOut) {
  EmitterScene t;
  auto& s = t.emitter->GetSettings();
  // No particles come by themselves; the single Emit below makes the only one.
  s.emissionRate = 0.0f;
  s.startVelocity = {1.0f, 0.0f, 0.0f};
  s.gravity = -10.0f;
  s.startLifetime = 2.0f;
  s.startSize = 1.0f;
  s.endSize = 3.0f;
  s.startColor = Color(1, 0, 0, 1);
  t.emitter->GetTransform().SetPosition({0, 5, 0});
  t.emitter->Emit(1);
  for (int i = 0; i < 50; ++i) t.scene.Frame(0.02f);  // 1 s
  ASSERT_EQ(t.emitter->Particles().size(), 1u);
  const auto& p = t.emitter->Particles()[0];
  EXPECT_NEAR(p.position.x, 1.0f, 0.02f);
  // 5 - 0.5 * 10 * 1 = 0. Moving in steps of 0.02 s can differ from the exact curve by about 0.1,
  // which the tolerance covers.
  EXPECT_NEAR(p.position.y, 5.0f - 5.0f, 0.25f);  // half g t squared
  std::vector<Billboard> boards;
  t.emitter->CollectBillboards(boards);
  ASSERT_EQ(boards.size(), 1u);
  // After 1 s of a 2 s life the particle is halfway: size between 1 and 3 is 2, and alpha has
  // fallen from 1 to 0.5.
  EXPECT_NEAR(boards[0].size, 2.0f, 0.05f);
  EXPECT_NEAR(boards[0].color.a, 0.5f, 0.02f);
}

TEST(ParticleEmitter, NeverHoldsMoreThanItsMaximum) {
  EmitterScene t;
  t.emitter->GetSettings().maxParticles = 3;
  t.emitter->Emit(10);
  EXPECT_EQ(t.emitter->Particles().size(), 3u);
}

}  // namespace
}  // namespace sv
