#pragma once
// Builds a hose's water: the stream's particle system with its WaterParticleCollisionHandler, and
// the splash, puddle and steam systems it emits into where it hits. The stream flies along the
// object's forward axis and starts stopped: Play() on it turns the water on.

namespace sv {

struct FireEffects;
class Scene;
class Transform;
class WaterParticleCollisionHandler;

/// Builds the stream as a child of `nozzle` (at its origin, facing its way). Call while building
/// the scene.
WaterParticleCollisionHandler* BuildHoseStream(Scene& scene, const FireEffects& effects, Transform& nozzle);

}  // namespace sv
