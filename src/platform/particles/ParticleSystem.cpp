/*
 * Runs a bounded pool of particles through birth, flight and death. Each simulated frame first
 * moves and ages the living, then adds the births the rate owes, then tests collisions, and last
 * stores the emitter's pose for the next frame to interpolate from. Births from the rate and the
 * shape-based bursts share Spawn, which works in world coordinates and hands over to Add in
 * simulation space. Registration with the scene's particle world and billboard registry follows
 * enabling and disabling.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnabledRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleWorld.h"

namespace sv {

namespace {

constexpr int kPoolLimit = 100000;
constexpr float kMinLifetime = 0.001f;  // seconds; also the shortest cycle

// A start value between an authored min and max; a reversed pair still gives a value in between.
float Between(float a, float b) { return a == b ? a : Random::Range(std::min(a, b), std::max(a, b)); }

struct Launch {
  Vector3 offset;     // from the emitter, in its local frame
  Vector3 direction;  // unit, in its local frame
};

Launch SampleShape(const ParticleSystemSettings& s) {
  if (s.shape == ParticleSystemSettings::ShapeType::Sphere) {
    const Vector3 dir = Random::OnUnitSphere();
    // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw of
    // 0.5 lands at about 0.79 of the radius. The same direction serves as launch direction, so
    // particles fly outward.
    return {dir * (std::max(0.0f, s.radius) * std::cbrt(Random::Value())), dir};
  }
  const Vector3 axis = s.direction.SqrMagnitude() > 1e-12f ? s.direction.Normalized() : Vector3::forward();
  // Crossing with up gives almost nothing when the axis is nearly vertical, so right takes over
  // there; otherwise the result could not be normalised reliably.
  const Vector3 side =
      Vector3::Cross(axis, std::fabs(axis.y) < 0.99f ? Vector3::up() : Vector3::right()).Normalized();
  const Vector3 other = Vector3::Cross(axis, side);
  // Uniform over the cone's cap: the cosine of the angle from the axis is uniform.
  const float maxAngle = Mathf::Clamp(s.coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
  const float cosAngle = Mathf::LerpUnclamped(1.0f, std::cos(maxAngle), Random::Value());
  // Rounding can push the squared cosine slightly above 1; the clamp keeps the square root from
  // returning NaN.
  const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
  const float turn = Random::Range(0.0f, 2.0f * Mathf::PI);
  const Vector3 dir = axis * cosAngle + (side * std::cos(turn) + other * std::sin(turn)) * sinAngle;
  // Uniform over the disc across the axis.
  const float r = std::max(0.0f, s.radius) * std::sqrt(Random::Value());
  const float around = Random::Range(0.0f, 2.0f * Mathf::PI);
  return {(side * std::cos(around) + other * std::sin(around)) * r, dir};
}

}  // namespace

ParticleSystem::~ParticleSystem() {
  if (world) world->Unregister(*this);
}

void ParticleSystem::Awake() { ReservePool(); }

void ParticleSystem::OnEnable() {
  world = &ParticleWorld::For(GetScene());
  world->Register(*this);
  EnabledRegistry<BillboardSource>::For(GetScene()).Add(this);
  // Forgets the stored pose, so a move made while disabled gives neither a huge emitter velocity
  // nor births strung along the gap.
  hasLastSpace = false;
  if (settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (world) world->Unregister(*this);
  // Cleared so that the destructor does not unregister a second time.
  world = nullptr;
  if (auto* registry = EnabledRegistry<BillboardSource>::Find(GetScene())) registry->Remove(this);
  Stop(true);
}

void ParticleSystem::Play() {
  if (playing) return;
  playing = true;
  cycleTime = 0.0f;
  emitDebt = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  playing = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles.clear();
  // Hit records and the rotation of test groups belong to the particles just removed, so they go
  // too.
  collisions.Reset();
}

float ParticleSystem::CurrentEmissionRate() const {
  if (!playing) return 0.0f;
  const float duration = std::max(settings.duration, kMinLifetime);
  const float curve = settings.emissionRateCurve.Evaluate(cycleTime / duration);
  // The inner clamp keeps a negative rate and a negative curve value from multiplying into a
  // positive rate.
  return std::max(0.0f, std::max(0.0f, settings.emissionRate) * curve * rateMultiplier);
}

ParticleSpace ParticleSystem::SimulationSpaceNow() const {
  const Transform& t = GetTransform();
  return {t.Position(), t.Rotation(), settings.simulationSpace == SimulationSpace::Local};
}

int ParticleSystem::PoolSize() const { return std::clamp(settings.maxParticles, 0, kPoolLimit); }

void ParticleSystem::ReservePool() {
  const auto pool = static_cast<size_t>(PoolSize());
  // Only a changed maxParticles allocates; the pool is never grown by births.
  if (particles.capacity() < pool) particles.reserve(pool);
  // Births are appended and removals keep the order, so shrinking the pool drops the newest
  // particles.
  if (particles.size() > pool) particles.resize(pool);
}

void ParticleSystem::Simulate(float dt, Vector3 gravity, PhysicsWorld* physics) {
  const ParticleSpace now = SimulationSpaceNow();
  if (!hasLastSpace) {
    lastSpace = now;
    hasLastSpace = true;
  }
  // Needs dt above zero. On the first frame both poses are the same, so the velocity is zero.
  emitterVelocity = (now.origin - lastSpace.origin) / dt;
  ReservePool();
  const Vector3 g = now.VectorFromWorld(gravity * settings.gravityModifier);
  // Must come before emission: newborns are already flown for their part of the frame and would
  // otherwise move twice.
  Integrate(dt, g);
  if (playing) EmitFromRate(dt, g, now);
  if (settings.collision.enabled && physics && collisions.Test(particles, now, settings.collision, *physics))
    RemoveDead();
  lastSpace = now;
}

void ParticleSystem::Integrate(float dt, Vector3 g) {
  // Position uses the velocity from before this step plus half g dt squared, which is exact under
  // constant gravity whatever the frame length.
  const Vector3 fall = g * (0.5f * dt * dt);
  for (Particle& p : particles) {
    p.age += dt;
    p.position += p.velocity * dt + fall;
    p.velocity += g * dt;
  }
  RemoveDead();
}

void ParticleSystem::RemoveDead() {
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::EmitFromRate(float dt, Vector3 g, const ParticleSpace& now) {
  // Read before the cycle advances, because the end of a non-looping run clears playing and the
  // rate would then read 0.
  const float rate = CurrentEmissionRate();
  const float duration = std::max(settings.duration, kMinLifetime);
  cycleTime += dt;
  if (cycleTime >= duration) {
    if (settings.looping) {
      // Keeps the overshoot, so cycles do not drift: 5.02 seconds into a 5 second cycle becomes
      // 0.02.
      cycleTime = std::fmod(cycleTime, duration);
    } else {
      cycleTime = duration;
      playing = false;  // this frame's share is still born below
    }
  }
  if (!(rate > 0.0f)) return;
  // The fraction carried in shifts the birth times. At 50 per second, dt 0.05 and 0.5 owed before,
  // the debt reaches 3 and births fall at 0.01, 0.03 and 0.05 seconds.
  const float owedBefore = emitDebt;
  // Capped so that no rate, however large, owes more than the pool can take.
  emitDebt = std::min(emitDebt + rate * dt, static_cast<float>(PoolSize()) + 1.0f);
  const int owed = static_cast<int>(emitDebt);
  emitDebt -= static_cast<float>(owed);
  // Whole births that do not fit are lost, not carried over, since they have already left the
  // debt. With 990 alive in a pool of 1000, 25 owed gives 10.
  const int births = std::min(owed, PoolSize() - ParticleCount());
  for (int k = 0; k < births; ++k) {
    // Spread over the frame as a steady rate would: born at `at`, then flown for the rest of it.
    const float bornAt = Mathf::Clamp((static_cast<float>(k + 1) - owedBefore) / rate, 0.0f, dt);
    const float f = bornAt / dt;
    ParticleSpace at = now;
    // A world-space emitter leaves a trail, so each birth takes the pose between the last frame
    // and this one; local particles follow the current pose anyway.
    if (!now.local) {
      at.origin = Vector3::LerpUnclamped(lastSpace.origin, now.origin, f);
      at.rotation = Quaternion::Slerp(lastSpace.rotation, now.rotation, f);
    }
    Spawn(at, now, dt - bornAt, g);
  }
}

void ParticleSystem::Spawn(const ParticleSpace& at, const ParticleSpace& now, float age, Vector3 g) {
  const Launch launch = SampleShape(settings);
  const float speed = Between(settings.startSpeedMin, settings.startSpeedMax);
  const Vector3 position = at.origin + at.rotation * launch.offset;
  Vector3 velocity = at.rotation * launch.direction * speed;
  if (!now.local) velocity += emitterVelocity * Mathf::Clamp01(settings.inheritVelocity);
  Add(now.PointFromWorld(position), now.VectorFromWorld(velocity), age, g);
}

void ParticleSystem::Add(Vector3 position, Vector3 velocity, float age, Vector3 g) {
  if (ParticleCount() >= PoolSize()) return;
  Particle p;
  // Stays at the birthplace although the position is advanced below, so the first collision test
  // also covers the flight since birth.
  p.testedFrom = position;
  p.position = position + velocity * age + g * (0.5f * age * age);
  p.velocity = velocity + g * age;
  p.age = age;
  p.size = std::max(0.0f, Between(settings.startSizeMin, settings.startSizeMax));
  p.lifetime = std::max(kMinLifetime, Between(settings.startLifetimeMin, settings.startLifetimeMax));
  // Dropped births return before this and use no serial, so serials stay consecutive, which the
  // collision groups rely on to be even.
  p.serial = nextSerial++;
  particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
  if (!IsActiveAndEnabled()) return;
  ReservePool();
  const ParticleSpace now = SimulationSpaceNow();
  // At age 0 there is no flight to catch up on, so gravity would have no effect and zero is
  // passed.
  for (int i = 0; i < count && ParticleCount() < PoolSize(); ++i) Spawn(now, now, 0.0f, Vector3::zero());
}

void ParticleSystem::EmitAt(Vector3 position, int count) {
  if (!IsActiveAndEnabled()) return;
  ReservePool();
  const ParticleSpace now = SimulationSpaceNow();
  // Only the origin moves; the emitter's rotation is kept, so the shape still points the way the
  // object does.
  ParticleSpace at{position, now.rotation, false};
  for (int i = 0; i < count && ParticleCount() < PoolSize(); ++i) Spawn(at, now, 0.0f, Vector3::zero());
}

void ParticleSystem::EmitAt(Vector3 position, Vector3 velocity) {
  if (!IsActiveAndEnabled()) return;
  ReservePool();
  const ParticleSpace now = SimulationSpaceNow();
  Add(now.PointFromWorld(position), now.VectorFromWorld(velocity), 0.0f, Vector3::zero());
}

void ParticleSystem::CollectBillboards(std::vector<Billboard>& out) const {
  const ParticleSpace space = SimulationSpaceNow();
  const Color start = settings.startColor;
  for (const Particle& p : particles) {
    const float t = p.NormalizedAge();
    const float size = p.size * settings.sizeOverLifetime.Evaluate(t);
    const Color c = start * Color::Lerp(Color::white(), settings.endColorTint, t);
    // Written as negated comparisons so that a NaN size or alpha is skipped as well.
    if (!(size > 0.0f) || !(c.a > 0.0f)) continue;
    out.push_back({space.PointToWorld(p.position), size, c});
  }
}

}  // namespace sv
