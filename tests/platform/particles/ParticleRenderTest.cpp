// Particle systems drawn headless by the real renderer.

#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderTestScene.h"

namespace sv::test {
namespace {

// Makes a system whose one particle stays put for the whole test: the zero rate leaves Emit(1) as
// its source of particles, the zero speed keeps it at the emitter, and the 10 s lifetime outlasts
// the drawing.
ParticleSystem* Still(RenderTestScene& t, ParticleSystem::BlendMode blend, Vector3 at, Color color) {
  GameObject* go = t.scene.CreateGameObject("Particles");
  go->GetTransform().SetPosition(at);
  ParticleSystem::Settings s;
  s.emissionRate = 0.0f;
  s.startSpeedMin = s.startSpeedMax = 0.0f;
  s.startSizeMin = s.startSizeMax = 1.0f;
  s.startLifetimeMin = s.startLifetimeMax = 10.0f;
  s.startColor = color;
  s.endColorTint = Color::white();
  s.blend = blend;
  auto* system = go->AddComponent<ParticleSystem>(s);
  system->Emit(1);
  return system;
}

TEST(ParticleRender, BlendedParticlesCoverTheSkyAndAdditiveOnesBrightenIt) {
  const Color sky = RenderTestScene::kSky;
  struct Case {
    ParticleSystem::BlendMode blend;
    Color expected;  // at the billboard's centre, where the soft disc is opaque
  };
  // Alpha blending replaces the sky with the particle's red. Additive blending adds (1, 0, 0) to
  // it, so red saturates at 1 while green and blue keep the sky's values.
  const Case cases[] = {{ParticleSystem::BlendMode::Alpha, Color(1.0f, 0.0f, 0.0f)},
                        {ParticleSystem::BlendMode::Additive, Color(1.0f, sky.g, sky.b)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.blend));
    RenderTestScene t;
    Still(t, c.blend, {0, 0, 5}, Color::red());
    const Frame f = t.Draw();
    EXPECT_PRED3(NearTol, f.At(80, 60), ToRgb(c.expected), 4);
    EXPECT_PRED2(Near, f.At(5, 5), ToRgb(sky)) << "a 1 m billboard 5 m away stays in the middle";
  }
}

TEST(ParticleRender, ManySystemsShareOneDrawCallPerBlendMode) {
  auto drawCalls = [](int systems) {
    RenderTestScene t;
    for (int i = 0; i < systems; ++i) {
      // Five systems of a kind stand at x = -2 to 2; a single one stands at -2.
      const float x = static_cast<float>(i) - 2.0f;
      Still(t, ParticleSystem::BlendMode::Alpha, {x, 0, 8}, Color::gray());
      Still(t, ParticleSystem::BlendMode::Additive, {x, 1, 8}, Color::yellow());
    }
    t.Draw();
    return t.renderer->LastFrameStats().drawCalls;
  };
  // Ten systems must cost as many draw calls as two. Comparing two counts avoids fixing what the
  // rest of the scene costs.
  EXPECT_EQ(drawCalls(5), drawCalls(1));
}

}  // namespace
}  // namespace sv::test
