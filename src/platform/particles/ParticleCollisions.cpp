#include "platform/particles/ParticleCollisions.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

namespace {

// A particle put back on a surface sits this far off it, so its next test does not start inside.
constexpr float kSkin = 0.01f;
// Shorter moves are not worth a query.
constexpr float kMinTravel = 1e-4f;
// Metres each test starts behind where the last one ended; well under kSkin, so a bounced
// particle's next test never starts inside the surface it left.
constexpr float kBackUp = 1e-3f;

void AddOnce(std::vector<GameObject*>& out, GameObject* object) {
  if (object && std::find(out.begin(), out.end(), object) == out.end()) out.push_back(object);
}

}  // namespace

void ParticleCollisions::BeginFrame() {
  records.clear();
  queries = 0;
}

void ParticleCollisions::Reset() {
  BeginFrame();
  round = 0;
}

bool ParticleCollisions::Test(std::vector<Particle>& particles, const ParticleSpace& space,
                              const ParticleSystemSettings::Collision& settings, PhysicsWorld& physics) {
  const int n = static_cast<int>(particles.size());
  const int budget = std::max(0, settings.maxQueriesPerFrame);
  if (n == 0 || budget == 0) return false;
  // Birth serials are consecutive, so the groups are even and keep their members as the pool
  // loses particles: each one is tested every `groups` frames.
  const auto groups = static_cast<uint32_t>((n + budget - 1) / budget);
  const uint32_t group = round++ % groups;
  bool killed = false;
  for (Particle& p : particles) {
    if (queries >= budget) break;
    if (p.serial % groups == group) killed = TestOne(p, space, settings, physics) || killed;
  }
  return killed;
}

bool ParticleCollisions::TestOne(Particle& p, const ParticleSpace& space,
                                 const ParticleSystemSettings::Collision& s, PhysicsWorld& physics) {
  if (p.age >= p.lifetime) return false;
  const Vector3 start = space.PointToWorld(p.testedFrom);
  const Vector3 path = space.PointToWorld(p.position) - start;
  p.testedFrom = p.position;
  const float travel = path.Magnitude();
  if (!(travel > kMinTravel)) return false;
  ++queries;
  // Begun a little behind, so a particle whose last move ended right on a surface still meets it
  // (a ray that starts on a face counts as starting inside).
  const Vector3 dir = path / travel;
  const Vector3 from = start - dir * kBackUp;
  const float length = travel + kBackUp;
  const float radius = std::max(0.0f, s.radius);
  const QueryTriggerInteraction triggers =
      s.hitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
  RaycastHit hit;
  const bool found = radius > 0.0f
                         ? physics.SphereCast(from, radius, dir, &hit, length, s.layerMask, triggers)
                         : physics.Raycast(from, dir, &hit, length, s.layerMask, triggers);
  if (!found || !hit.collider) return false;

  const Vector3 arriving = space.VectorToWorld(p.velocity);
  GameObject* object = &hit.collider->GetGameObject();
  GameObject* body = hit.rigidbody ? &hit.rigidbody->GetGameObject() : nullptr;
  records.push_back({{hit.point, hit.normal, arriving, Ref<Collider>(hit.collider)},
                     Ref<GameObject>(object),
                     Ref<GameObject>(body != object ? body : nullptr)});

  // Reflect what goes into the surface, keep the share that bounces, lose the dampened share.
  Vector3 v = arriving;
  const float into = Vector3::Dot(v, hit.normal);
  if (into < 0.0f) v -= hit.normal * ((1.0f + Mathf::Clamp01(s.bounce)) * into);
  v *= 1.0f - Mathf::Clamp01(s.dampen);
  // Where the ray met the surface, or the sphere's centre when it touched; then just off it.
  const Vector3 at = from + dir * hit.distance + hit.normal * kSkin;
  p.position = p.testedFrom = space.PointFromWorld(at);
  p.velocity = space.VectorFromWorld(v);
  p.age += Mathf::Clamp01(s.lifetimeLoss) * p.lifetime;
  if (v.Magnitude() < s.minKillSpeed) p.age = p.lifetime;
  if (p.age < p.lifetime) return false;
  p.age = p.lifetime;
  return true;
}

int ParticleCollisions::GetEvents(const GameObject& object, std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (const Record& r : records)
    if (r.object.Get() == &object || r.body.Get() == &object) out.push_back(r.event);
  return static_cast<int>(out.size());
}

void ParticleCollisions::HitObjects(std::vector<GameObject*>& out) const {
  out.clear();
  for (const Record& r : records) AddOnce(out, r.object.Get());
}

void ParticleCollisions::Receivers(std::vector<GameObject*>& out) const {
  out.clear();
  for (const Record& r : records) {
    AddOnce(out, r.object.Get());
    AddOnce(out, r.body.Get());
  }
}

}  // namespace sv
