#pragma once
// A small particle system: particles born at the object's position at a steady rate (or in bursts),
// flying with a start velocity plus a random spread under gravity, fading out over their lifetime.
// Drawn by the renderer as billboards. Randomness comes from the engine's seeded Random.

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/BillboardSource.h"

namespace sv {

class ParticleEmitter : public Behaviour, public BillboardSource {
 public:
  struct Settings {
    /// Particles per second while emitting; 0 emits only through Emit.
    float emissionRate = 10.0f;
    /// Seconds a particle lives.
    float startLifetime = 2.0f;
    /// Metres per second, in world space.
    Vector3 startVelocity{0.0f, 1.0f, 0.0f};
    /// Metres per second of random speed added in any direction.
    float velocitySpread = 0.5f;
    /// Metres (diameter) at birth and at death.
    float startSize = 0.5f;
    float endSize = 1.0f;
    Color startColor = Color::white();
    /// Metres per second squared along y (negative falls).
    float gravity = 0.0f;
    /// Particles alive at once; births beyond it are skipped.
    int maxParticles = 500;
    bool additive = false;
  };

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  Settings& GetSettings() { return settings; }
  const Settings& GetSettings() const { return settings; }
  bool IsEmitting() const { return emitting; }
  void SetEmitting(bool value) { emitting = value; }
  /// Emits `count` particles at once at the object's position.
  void Emit(int count);
  /// Emits one particle at `position` with `velocity` (world space).
  void EmitAt(Vector3 position, Vector3 velocity);
  void Clear() { particles.clear(); }
  const std::vector<Particle>& Particles() const { return particles; }

  void CollectBillboards(std::vector<Billboard>& out) const override;
  bool IsAdditive() const override { return settings.additive; }

 protected:
  void Update() override;

 private:
  Vector3 RandomVelocity();
  Settings settings;
  std::vector<Particle> particles;
  float emitDebt = 0.0f;
  bool emitting = true;
};

}  // namespace sv
