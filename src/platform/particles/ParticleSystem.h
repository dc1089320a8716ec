#pragma once
// A particle system on a scene object: particles born at a steady rate or in bursts from a cone or
// ball on the object, flying under a share of gravity, sized and tinted over their lifetime, and
// optionally stopped by physics colliders. Drawn by the renderer as soft round billboards,
// blended (smoke, steam, water) or additive (flames, glow); a disabled system is not drawn.
//
// The scene's ParticleWorld (added on first use) simulates every enabled system on an active
// object once a frame, after every LateUpdate and before rendering, in scaled time: a paused game
// freezes them. Deactivating the object or disabling the component clears its particles; enabling
// it again plays when `playOnAwake`.
//
// Particle collisions. With `collision.enabled`, particles are tested against the colliders on
// `collision.layerMask` by Bullet ray casts (sphere sweeps when `collision.radius` > 0), at most
// `collision.maxQueriesPerFrame` a frame. Over budget, every k-th particle is tested in turn, the
// others along the whole way they went since their own last test, so none crosses a wall untested
// and a steady stream on a target still reports hits every frame. When every
// system has been simulated, for each object o whose collider was hit this frame:
//   - every component on this system's object gets OnParticleCollision(o);
//   - every component on o, and on the object of o's rigidbody when that is another, gets
//     OnParticleCollision(this system's object).
// Inside those calls (and until the next frame's simulation) GetCollisionEvents gives the records.
// Keep one particle system per object, so the hit side finds it with GetComponent<ParticleSystem>.
//
// For fires and hose water: set the flames' rate from the fire's health with SetRateMultiplier
// (0 stops emission, particles alive burn out); give the hose stream collision on the layers it
// can hit and lifetimeLoss 1, and let a component on the stream's object read GetCollisionEvents
// in OnParticleCollision to splash with EmitAt on the effect systems.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleCollisionEvent.h"
#include "platform/particles/ParticleCollisions.h"
#include "platform/particles/ParticleSystemSettings.h"
#include "platform/render/BillboardSource.h"

namespace sv {

class ParticleWorld;
class PhysicsWorld;

class ParticleSystem final : public Behaviour, public BillboardSource {
 public:
  using Settings = ParticleSystemSettings;
  using SimulationSpace = ParticleSystemSettings::SimulationSpace;
  using ShapeType = ParticleSystemSettings::ShapeType;
  using BlendMode = ParticleSystemSettings::BlendMode;

  ParticleSystem() = default;
  explicit ParticleSystem(const Settings& settings) : settings(settings) {}
  ~ParticleSystem() override;

  Settings& GetSettings() { return settings; }
  const Settings& GetSettings() const { return settings; }

  /// Starts emitting at the rate; a stopped system starts a new cycle. May be called at any time;
  /// on an inactive object it takes effect once the object is active.
  void Play();
  /// Stops emitting; particles alive live out their lifetimes, or go at once with `clear`.
  void Stop(bool clear = false);
  /// Removes every particle; emission goes on if playing.
  void Clear();
  bool IsPlaying() const { return playing; }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing || !particles.empty(); }
  int ParticleCount() const { return static_cast<int>(particles.size()); }
  /// Seconds into the current emission cycle.
  float CycleTime() const { return cycleTime; }

  /// Scales the emission rate, >= 0 (1 by default; negative or NaN reads as 0). Game code drives
  /// it: a fire's flames by its health.
  void SetRateMultiplier(float value) { rateMultiplier = value > 0.0f ? value : 0.0f; }
  float RateMultiplier() const { return rateMultiplier; }
  /// Particles per second the system emits now: rate × curve × multiplier (0 when stopped).
  float CurrentEmissionRate() const;

  // Emission on demand, whether playing or not. Ignored while the component is not active and
  // enabled; births beyond the pool are dropped.
  /// `count` particles from the shape, as the rate would make them now.
  void Emit(int count);
  /// `count` particles from the shape moved to the world point `position`.
  void EmitAt(Vector3 position, int count = 1);
  /// One particle at the world point `position` with the world `velocity` (m/s).
  void EmitAt(Vector3 position, Vector3 velocity);

  /// The particles alive, in the simulation space (see ParticleSpace and SimulationSpaceNow); read
  /// it, never keep it: the next emission or simulation changes it.
  const std::vector<Particle>& Particles() const { return particles; }
  /// Maps this system's simulation space to the world with the object's pose as it is now.
  ParticleSpace SimulationSpaceNow() const;

  /// Replaces `out` with this frame's hits on `object` (a collider's object, or a rigidbody's
  /// object for hits on its colliders). Returns how many. `out` keeps its capacity: reuse it.
  int GetCollisionEvents(const GameObject& object, std::vector<ParticleCollisionEvent>& out) const {
    return collisions.GetEvents(object, out);
  }
  /// Hits recorded in the last simulated frame.
  int CollisionEventCount() const { return collisions.EventCount(); }
  /// Ray or sphere queries the last simulated frame made (at most the budget).
  int LastFrameQueryCount() const { return collisions.QueryCount(); }

  void CollectBillboards(std::vector<Billboard>& out) const override;
  bool IsAdditive() const override { return settings.blend == BlendMode::Additive; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleWorld;
  /// One frame of `dt` scaled seconds: age and move, emit at the rate, test collisions.
  void Simulate(float dt, Vector3 gravity, PhysicsWorld* physics);
  void BeginFrame() { collisions.BeginFrame(); }
  const ParticleCollisions& Collisions() const { return collisions; }

  void Integrate(float dt, Vector3 gravity);
  void EmitFromRate(float dt, Vector3 gravity, const ParticleSpace& now);
  /// A particle from the shape on an emitter posed at `at`, already `age` seconds old.
  void Spawn(const ParticleSpace& at, const ParticleSpace& now, float age, Vector3 gravity);
  void Add(Vector3 position, Vector3 velocity, float age, Vector3 gravity);
  void RemoveDead();
  void ReservePool();
  int PoolSize() const;

  Settings settings;
  std::vector<Particle> particles;
  ParticleCollisions collisions;
  ParticleWorld* world = nullptr;
  ParticleSpace lastSpace;  // the emitter's pose after the last simulated frame
  Vector3 emitterVelocity;  // m/s, world, over the last simulated frame
  float cycleTime = 0.0f;
  float emitDebt = 0.0f;  // fraction of the next particle owed by the rate
  float rateMultiplier = 1.0f;
  uint32_t nextSerial = 0;
  bool playing = false;
  bool hasLastSpace = false;
};

}  // namespace sv
