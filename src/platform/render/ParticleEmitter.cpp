/*
 * Ages, moves and spawns particles on each update, and turns the living ones into billboards on
 * request. Births, whether steady or in bursts, go through EmitAt, which enforces the cap.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sv {

Vector3 ParticleEmitter::RandomVelocity() {
  return settings.startVelocity + Random::InsideUnitSphere() * settings.velocitySpread;
}

void ParticleEmitter::EmitAt(Vector3 position, Vector3 velocity) {
  if (static_cast<int>(particles.size()) >= settings.maxParticles) return;
  Particle p;
  p.position = position;
  p.velocity = velocity;
  // The floor keeps CollectBillboards from dividing by zero.
  p.lifetime = std::max(settings.startLifetime, 0.001f);
  particles.push_back(p);
}

void ParticleEmitter::Emit(int count) {
  const Vector3 origin = GetTransform().Position();
  for (int i = 0; i < count; ++i) EmitAt(origin, RandomVelocity());
}

void ParticleEmitter::Update() {
  const float dt = Time::DeltaTime();
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity.y += settings.gravity * dt;
    p.position += p.velocity * dt;
  }
  // The dead go before the births, so their places under the cap are free in the same update.
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting && settings.emissionRate > 0.0f) {
    emitDebt += settings.emissionRate * dt;
    const int births = static_cast<int>(emitDebt);
    // The fraction carries over: at 10 per second and steps of 0.0625 s the debt goes 0.625, then
    // 1.25, which gives one birth and leaves 0.25. Births skipped at the cap are not owed later.
    emitDebt -= static_cast<float>(births);
    Emit(births);
  }
}

void ParticleEmitter::CollectBillboards(std::vector<Billboard>& out) const {
  for (const Particle& p : particles) {
    const float t = p.age / p.lifetime;
    Color c = settings.startColor;
    c.a *= 1.0f - t;  // fade out over the lifetime
    out.push_back({p.position, settings.startSize + (settings.endSize - settings.startSize) * t, c});
  }
}

}  // namespace sv
