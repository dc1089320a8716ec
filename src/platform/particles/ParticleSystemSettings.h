#pragma once
// What a particle system looks like and how it behaves: plain data, authored once and changed by
// game code at any time (a change applies from the next simulated frame). Out-of-range values are
// clamped where they are used, so a bad content value never stops a system.

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleCurve.h"

namespace sv {

struct ParticleSystemSettings {
  enum class SimulationSpace { Local, World };
  enum class ShapeType { Cone, Sphere };
  enum class BlendMode { Alpha, Additive };

  struct Collision {
    bool enabled = false;
    /// Layers of the colliders particles hit.
    uint32_t layerMask = 0xFFFFFFFFu;
    /// Whether trigger volumes stop particles too.
    bool hitTriggers = false;
    /// Metres. 0 tests a ray along each particle's path; above that, a sphere of this radius.
    float radius = 0.0f;
    /// 0..1: the share of the speed into the surface that comes back out of it.
    float bounce = 0.0f;
    /// 0..1: the share of the whole speed lost at a hit.
    float dampen = 0.0f;
    /// 0..1: the share of its lifetime a particle loses at a hit (1 kills it there).
    float lifetimeLoss = 0.0f;
    /// Metres per second: a particle slower than this after a hit dies.
    float minKillSpeed = 0.0f;
    /// Queries per frame. With more particles alive, every k-th is tested in turn and the rest
    /// are tested later along the whole way they went meanwhile.
    int maxQueriesPerFrame = 256;
    /// OnParticleCollision to the system's object and to the objects hit.
    bool sendCollisionMessages = true;
  };

  // Playback.
  /// Seconds of one emission cycle: the time base of the rate curve, and the whole run when not
  /// looping. Above 0.
  float duration = 5.0f;
  bool looping = true;
  /// Starts emitting whenever the component becomes enabled on an active object.
  bool playOnAwake = true;

  // Every particle's start, drawn at random between each min and max by the engine's Random.
  float startLifetimeMin = 2.0f, startLifetimeMax = 2.0f;  ///< Seconds.
  float startSpeedMin = 1.0f, startSpeedMax = 1.0f;        ///< Metres per second along its direction.
  float startSizeMin = 0.5f, startSizeMax = 0.5f;          ///< Diameter in metres.
  Color startColor = Color::white();

  // Over its lifetime.
  /// Multiplies the start size over the normalised age; no keys: constant.
  ParticleCurve sizeOverLifetime;
  /// The start colour is multiplied by white at birth fading linearly to this at death: by
  /// default particles fade out.
  Color endColorTint{1.0f, 1.0f, 1.0f, 0.0f};
  /// Multiple of the physics world's gravity: 1 falls like a thrown body, negative rises.
  float gravityModifier = 0.0f;

  SimulationSpace simulationSpace = SimulationSpace::World;
  /// 0..1 of the emitter's own velocity given to each particle at birth (world space only:
  /// local particles move with the emitter anyway).
  float inheritVelocity = 0.0f;
  /// The pool: particles alive at once, 0..100000. Births beyond it are dropped.
  int maxParticles = 1000;

  // Emission.
  /// Particles per second while playing, before the curve and the system's rate multiplier.
  float emissionRate = 10.0f;
  /// Multiplies the rate over one cycle of `duration`; no keys: constant.
  ParticleCurve emissionRateCurve;

  // Shape: where particles start and which way they fly, in the emitter's local frame.
  ShapeType shape = ShapeType::Cone;
  /// The cone's axis; zero reads as forward (+z).
  Vector3 direction = Vector3::forward();
  /// Degrees between the axis and the cone's side, 0 (a straight jet) to 180.
  float coneAngle = 25.0f;
  /// Metres: particles start on a disc across the cone's axis, or inside a ball, of this radius.
  float radius = 0.0f;

  BlendMode blend = BlendMode::Alpha;
  Collision collision;
};

}  // namespace sv
