/*
 * Checks the simulation side of a particle system by running frames and reading back its
 * particles, without drawing. A typical test changes the settings of a new system, advances it at
 * 60 frames per second and compares counts, positions or velocities with values worked out by
 * hand. The time scale, the random state and the world's gravity are shared beyond a single
 * system, so tests that depend on them set them first.
 */
#include <cmath>

#include "ParticleFixture.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace sv::test {
namespace {

class ParticleSystemTest : public ParticleFixture {
 protected:
  // Goes through the system's simulation space, so the result is in world coordinates whether
  // particles are stored in world or local space.
  Vector3 WorldPosition(const ParticleSystem& s, int i) const {
    return s.SimulationSpaceNow().PointToWorld(s.Particles()[i].position);
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem* s = System();
  s->GetSettings().emissionRate = 50.0f;
  s->GetSettings().startLifetimeMin = s->GetSettings().startLifetimeMax = 1.0f;
  // 50 per second for 0.5 s gives 25. From 1 s on, deaths balance births at 50 x 1 s = 50
  // particles.
  Frames(30);  // 0.5 s
  EXPECT_NEAR(s->ParticleCount(), 25, 1);
  Frames(90);  // steady: rate times lifetime
  EXPECT_NEAR(s->ParticleCount(), 50, 1);
  s->Stop();
  EXPECT_TRUE(s->IsAlive()) << "stopped, but its particles live on";
  // One frame more than the 1 s lifetime, so that even a particle born in the last frame before
  // Stop has expired.
  Frames(61);
  EXPECT_EQ(s->ParticleCount(), 0);
  EXPECT_FALSE(s->IsAlive());
}

TEST_F(ParticleSystemTest, RateMultiplierScalesEmissionAndZeroStopsIt) {
  struct Case {
    float multiplier;
    int expected;  // particles after 1 s at 30 per second
  };
  // A negative multiplier has to behave like zero. Each case uses a new system, so counts do not
  // carry over from the case before.
  for (const Case c : {Case{1.0f, 30}, Case{2.0f, 60}, Case{0.5f, 15}, Case{0.0f, 0}, Case{-3.0f, 0}}) {
    SCOPED_TRACE(c.multiplier);
    ParticleSystem* s = System();
    s->GetSettings().emissionRate = 30.0f;
    s->SetRateMultiplier(c.multiplier);
    Frames(60);
    EXPECT_NEAR(s->ParticleCount(), c.expected, 1);
    EXPECT_TRUE(s->IsPlaying()) << "a zero rate is not a stop";
  }
}

TEST_F(ParticleSystemTest, ARateCurveShapesEachCycle) {
  ParticleSystem* s = System();
  s->GetSettings().emissionRate = 60.0f;
  s->GetSettings().duration = 2.0f;
  // The keys run over the fraction of the cycle and scale the rate; the pair at 0.499 and 0.5
  // makes an almost vertical step. With a 2 s cycle the first second emits 60, the next none, and
  // the first half second of the following cycle another 30, which makes 90.
  s->GetSettings().emissionRateCurve = {{0.0f, 1.0f}, {0.499f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
  Frames(60);
  EXPECT_NEAR(s->ParticleCount(), 60, 1);
  Frames(60);
  EXPECT_NEAR(s->ParticleCount(), 60, 1) << "the second half of the cycle is silent";
  Frames(30);
  EXPECT_NEAR(s->ParticleCount(), 90, 1) << "and the next cycle starts again";
}

TEST_F(ParticleSystemTest, APoolNeverGrowsPastItsMaximum) {
  ParticleSystem* s = System();
  s->GetSettings().maxParticles = 30;
  // At this rate a single frame asks for more than 16 million births, so the maximum must limit
  // the work as well as the final count.
  s->GetSettings().emissionRate = 1.0e9f;
  Frames(3);
  EXPECT_EQ(s->ParticleCount(), 30);
  s->Emit(100);
  EXPECT_EQ(s->ParticleCount(), 30);
  // Lowering the maximum below the live count takes effect with the next frame, which drops 18 of
  // the 30 particles.
  s->GetSettings().maxParticles = 12;
  Frames(1);
  EXPECT_EQ(s->ParticleCount(), 12);
}

TEST_F(ParticleSystemTest, BurstsComeFromTheShapeOrFromAGivenPointAndVelocity) {
  ParticleSystem* s = System({0, 2, 0});
  s->GetSettings().startSpeedMin = s->GetSettings().startSpeedMax = 3.0f;
  s->Emit(5);
  ASSERT_EQ(s->ParticleCount(), 5);
  for (const Particle& p : s->Particles()) {
    EXPECT_EQ(p.position, Vector3(0, 2, 0));
    EXPECT_EQ(p.velocity, Vector3(0, 0, 3));
  }
  s->Clear();
  // With a count, EmitAt replaces just the position and the velocity still comes from the shape;
  // with a vector it takes the velocity as given. Particles keep their order of emission here, so
  // indices 0 and 1 belong to the first call and 2 to the second.
  s->EmitAt({5, 1, 5}, 2);
  s->EmitAt({-4, 0, 1}, Vector3{6, 0, 0});
  ASSERT_EQ(s->ParticleCount(), 3);
  EXPECT_EQ(s->Particles()[1].position, Vector3(5, 1, 5));
  EXPECT_EQ(s->Particles()[1].velocity, Vector3(0, 0, 3)) << "the shape's direction and speed";
  Frames(30);
  EXPECT_NEAR(s->Particles()[2].position.x, -4.0f + 6.0f * 0.5f, 1e-3f);

  // Two effects are checked at once: deactivation removes the three live particles, and Emit does
  // nothing while the object is inactive. No frame runs before the count is read, so ordinary
  // emission cannot blur the result.
  s->GetGameObject().SetActive(false);
  s->Emit(4);
  s->GetGameObject().SetActive(true);
  EXPECT_EQ(s->ParticleCount(), 0) << "an inactive system emits nothing and was cleared";
}

TEST_F(ParticleSystemTest, BirthsAreSpreadOverTheFrameLikeASteadyStream) {
  ParticleSystem* s = System();
  s->GetSettings().emissionRate = 600.0f;
  s->GetSettings().startSpeedMin = s->GetSettings().startSpeedMax = 10.0f;
  // One long frame holds 60 births, 1/600 s apart. At 10 m/s the oldest has flown for 0.1 - 1/600
  // s and is at about 0.983 m, the newest is near 0. Without ageing particles within their birth
  // frame, they would all sit at the same depth.
  scene.Frame(0.1f);
  ASSERT_EQ(s->ParticleCount(), 60);
  float lo = 1e9f, hi = -1e9f;
  for (const Particle& p : s->Particles()) {
    lo = std::min(lo, p.position.z);
    hi = std::max(hi, p.position.z);
  }
  EXPECT_NEAR(lo, 0.0f, 0.02f) << "the newest is just out of the nozzle";
  EXPECT_NEAR(hi, 1.0f - 1.0f / 60.0f, 0.02f) << "the oldest flew almost the whole frame";
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterAndLocalOnesGoAlong) {
  for (const auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
    const bool local = space == ParticleSystem::SimulationSpace::Local;
    SCOPED_TRACE(local ? "local" : "world");
    ParticleSystem* s = System({0, 0, 0});
    s->GetSettings().simulationSpace = space;
    s->GetSettings().startSpeedMin = s->GetSettings().startSpeedMax = 1.0f;
    s->Emit(1);
    Frames(60);  // 1 m along +z
    Transform& t = s->GetTransform();
    t.SetPosition({10, 0, 0});
    t.SetEulerAngles({0, 90, 0});  // forward now points along +x
    // The emitter jumps and turns after the particle has already flown 1 m, and this frame adds
    // 1/60 m. A local particle's offset of 1.0167 m turns with the emitter onto +x and is added to
    // x = 10; a world particle keeps its place and heading on the z axis.
    Frames(1);
    const Vector3 at = WorldPosition(*s, 0);
    const Vector3 expected =
        local ? Vector3(10.0f + 1.0f + 1.0f / 60.0f, 0, 0) : Vector3(0, 0, 1.0f + 1.0f / 60.0f);
    EXPECT_NEAR(Vector3::Distance(at, expected), 0.0f, 1e-3f) << at.x << " " << at.z;
  }
}

TEST_F(ParticleSystemTest, NewParticlesInheritTheEmittersVelocity) {
  ParticleSystem* s = System();
  s->GetSettings().startSpeedMin = s->GetSettings().startSpeedMax = 0.0f;
  s->GetSettings().inheritVelocity = 0.5f;
  s->GetSettings().emissionRate = 60.0f;
  Frames(1);
  s->Clear();  // born before the emitter had a speed
  for (int i = 1; i <= 30; ++i) {
    // The speed is never set directly: the system has to derive it from the change of position
    // between frames. With zero start speed, the x velocity is purely the inherited share, 0.5 x
    // 10 = 5 m/s.
    s->GetTransform().SetPosition({10.0f * kDt * static_cast<float>(i), 0, 0});  // 10 m/s along x
    scene.Frame(kDt);
  }
  ASSERT_GT(s->ParticleCount(), 20);
  for (const Particle& p : s->Particles()) EXPECT_NEAR(p.velocity.x, 5.0f, 1e-2f);
}

TEST_F(ParticleSystemTest, GravityModifierScalesThePhysicsWorldsGravity) {
  world.SetGravity({0, -10, 0});
  struct Case {
    float modifier;
    float drop;  // metres after 1 s: half of g t squared times the modifier
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{1.0f, 5.0f}, Case{-0.5f, -2.5f}}) {
    SCOPED_TRACE(c.modifier);
    ParticleSystem* s = System({0, 100, 0});
    s->GetSettings().gravityModifier = c.modifier;
    s->GetSettings().startSpeedMin = s->GetSettings().startSpeedMax = 0.0f;
    s->Emit(1);
    Frames(60);
    // The tight tolerance also checks the integration. With 60 steps, updating velocity first and
    // then moving by it would drop 5.083 m instead of 5, so the position has to account for the
    // change of speed within the step. The negative modifier makes the particle rise by 2.5 m.
    EXPECT_NEAR(s->Particles()[0].position.y, 100.0f - c.drop, 1e-3f);
    EXPECT_NEAR(s->Particles()[0].velocity.y, -10.0f * c.modifier, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, StartValuesAreDrawnFromTheirRangesAndRepeatWithTheSeed) {
  auto lifetimes = [&] {
    // The generator is shared, so it is seeded again before each run; otherwise the second system
    // would continue the first one's sequence and the exact comparison at the end would fail.
    Random::InitState(5);
    ParticleSystem* s = System();
    s->GetSettings().startLifetimeMin = 1.0f;
    s->GetSettings().startLifetimeMax = 3.0f;
    s->GetSettings().startSizeMin = 3.0f;  // reversed: still in between
    s->GetSettings().startSizeMax = 2.0f;
    s->Emit(50);
    std::vector<float> out;
    for (const Particle& p : s->Particles()) {
      EXPECT_GE(p.lifetime, 1.0f);
      EXPECT_LE(p.lifetime, 3.0f);
      EXPECT_GE(p.size, 2.0f);
      EXPECT_LE(p.size, 3.0f);
      out.push_back(p.lifetime);
    }
    return out;
  };
  const std::vector<float> first = lifetimes();
  // Guards against a constant value that happens to lie in the range: 50 draws from a 2 s range
  // must spread over more than 1 s.
  EXPECT_GT(*std::max_element(first.begin(), first.end()) - *std::min_element(first.begin(), first.end()),
            1.0f);
  EXPECT_EQ(first, lifetimes());
}

TEST_F(ParticleSystemTest, ShapesAimParticlesInsideTheirCone) {
  struct Case {
    ParticleSystem::ShapeType shape;
    float coneAngle;
    float maxAngle;    // degrees from the axis that no particle exceeds
    float someBeyond;  // degrees some particle does exceed
  };
  // The cone angle is measured from the axis to the edge, so 30 allows 30 degrees on either side.
  // For the zero cone, a lower bound of -1 is met by any angle, and 0.01 allows for rounding. The
  // sphere cannot exceed 180, so its real check is that some particle passes 120.
  const Case cases[] = {{ParticleSystem::ShapeType::Cone, 0.0f, 0.01f, -1.0f},
                        {ParticleSystem::ShapeType::Cone, 30.0f, 30.01f, 20.0f},
                        {ParticleSystem::ShapeType::Sphere, 0.0f, 180.0f, 120.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coneAngle);
    ParticleSystem* s = System();
    s->GetSettings().shape = c.shape;
    s->GetSettings().coneAngle = c.coneAngle;
    s->GetSettings().direction = Vector3::up();
    s->Emit(400);
    float widest = 0.0f;
    for (const Particle& p : s->Particles())
      widest = std::max(widest, Vector3::Angle(Vector3::up(), p.velocity));
    EXPECT_LE(widest, c.maxAngle);
    EXPECT_GT(widest, c.someBeyond);
  }
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDuration) {
  ParticleSystem* s = System();
  s->GetSettings().looping = false;
  s->GetSettings().duration = 1.0f;
  s->GetSettings().emissionRate = 20.0f;
  s->GetSettings().startLifetimeMin = s->GetSettings().startLifetimeMax = 0.5f;
  // 100 frames are about 1.67 s, past the 1 s duration plus the 0.5 s lifetime, so the last
  // particle is gone too and IsAlive can be false.
  Frames(100);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(s->IsAlive());
  s->Play();
  Frames(30);
  EXPECT_NEAR(s->ParticleCount(), 10, 1) << "Play starts a new cycle";
}

TEST_F(ParticleSystemTest, APausedGameFreezesParticles) {
  ParticleSystem* s = System();
  s->GetSettings().emissionRate = 30.0f;
  Frames(30);
  const int count = s->ParticleCount();
  const Vector3 first = s->Particles()[0].position;
  // The time scale is global, so it is set back before the checks; a later test would otherwise
  // start with frozen time.
  Time::SetTimeScale(0.0f);
  Frames(60);
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(s->ParticleCount(), count);
  EXPECT_EQ(s->Particles()[0].position, first);
  Frames(1);
  EXPECT_GT(s->Particles()[0].position.z, first.z);
}

TEST_F(ParticleSystemTest, DeactivationClearsAndReactivationPlaysAgain) {
  ParticleSystem* s = System();
  s->GetSettings().emissionRate = 30.0f;
  Frames(30);
  ASSERT_GT(s->ParticleCount(), 0);
  s->GetGameObject().SetActive(false);
  EXPECT_EQ(s->ParticleCount(), 0);
  EXPECT_FALSE(s->IsPlaying());
  // The time spent inactive must not be made up on reactivation: the count below is 15, for the
  // last 30 frames alone, not 30.
  Frames(30);
  s->GetGameObject().SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  Frames(30);
  EXPECT_NEAR(s->ParticleCount(), 15, 1);

  // The setting is consulted when the component is enabled, so switching it off and on is enough
  // to show its effect.
  s->GetSettings().playOnAwake = false;
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->IsPlaying()) << "without playOnAwake it waits for Play";
}

TEST_F(ParticleSystemTest, BillboardsGrowAndFadeOverTheLifetime) {
  ParticleSystem* s = System({0, 0, 0});
  auto& look = s->GetSettings();
  look.startSpeedMin = look.startSpeedMax = 0.0f;
  look.startLifetimeMin = look.startLifetimeMax = 2.0f;
  look.startSizeMin = look.startSizeMax = 1.0f;
  look.sizeOverLifetime = ParticleCurve::Linear(1.0f, 3.0f);
  look.startColor = Color(1, 0.5f, 0, 0.8f);
  s->Emit(1);
  // 1 s of a 2 s life puts the particle at the halfway point: the size factor between 1 and 3 is
  // 2, and alpha is 0.8 x 0.5 = 0.4. Green stays at 0.5, so the fade touches alpha and not the
  // colour.
  Frames(60);
  std::vector<Billboard> boards;
  s->CollectBillboards(boards);
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_NEAR(boards[0].size, 2.0f, 1e-3f);
  EXPECT_NEAR(boards[0].color.a, 0.4f, 1e-3f) << "half of its alpha at half its life";
  EXPECT_NEAR(boards[0].color.g, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace sv::test
