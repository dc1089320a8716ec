// The ray, sweep and overlap queries of PhysicsWorld.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldState.h"
#include "platform/physics/RayBox.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

namespace {

// Rays longer than this are cut, so an infinite distance still gives a finite segment.
constexpr float kMaxQueryDistance = 100000.0f;

// The cast is unchecked: a user pointer on any object in this world must be null or point to a
// PhysicsObjectInfo. Objects with null are skipped by the queries.
const PhysicsObjectInfo* InfoOf(const btCollisionObject* object) {
  return object ? static_cast<const PhysicsObjectInfo*>(object->getUserPointer()) : nullptr;
}

// Finds the collider behind a Bullet object. A static or trigger object stands for one collider,
// so the index is ignored there and may even be a triangle number. A body is a compound, and its
// index selects from `children`, which RebuildBody keeps in the order of the child shapes.
ColliderRecord* RecordOf(const btCollisionObject* object, int childIndex) {
  const PhysicsObjectInfo* info = InfoOf(object);
  if (!info) return nullptr;
  if (info->kind != PhysicsObjectInfo::Kind::Body) return info->collider;
  const auto& children = info->body->children;
  if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return nullptr;
  return children[childIndex];
}

// Decides per collider, because the children of one body can sit on different layers. The layer is
// read from the GameObject at query time, not from the one filed with Bullet. A mask of 5 accepts
// layers 0 and 2; the range check also keeps the shift defined.
bool Accepts(const ColliderRecord* rec, uint32_t layerMask, bool hitTriggers) {
  if (!rec) return false;
  if (rec->lastTrigger && !hitTriggers) return false;
  const int layer = rec->collider->GetGameObject().Layer();
  return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
}

// The rigidbody stays null for a collider without an owner; a trigger on a body reports that body.
RaycastHit MakeHit(ColliderRecord* rec, Vector3 point, Vector3 normal, float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = normal.Normalized();
  hit.distance = distance;
  hit.collider = rec->collider;
  hit.rigidbody = rec->owner ? rec->owner->body : nullptr;
  return hit;
}

// Gathers ray hits by two routes that meet in Add: plain boxes are computed inside needsCollision,
// and other shapes come from Bullet through addSingleResult. With `all` set every accepted hit is
// kept, otherwise `hits` holds at most the nearest one. The fields without initialisers must be
// set before rayTest.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  uint32_t layerMask;
  bool hitTriggers;
  bool all;
  btVector3 from, to;
  float length;
  // Filled from needsCollision (plain boxes) as well as from Bullet's results, hence mutable.
  mutable std::vector<RaycastHit> hits;
  // Kept apart from m_closestHitFraction because needsCollision is const and cannot write that
  // one. Bullet may therefore still report hits behind a nearer box, and Add drops them.
  mutable btScalar best = 1.0f;

  // Casts rays against convex shapes with Bullet's GJK method instead of its faster, approximate
  // default.
  RayCollector() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsObjectInfo* info = InfoOf(object);
    if (!info) return false;
    if (info->kind == PhysicsObjectInfo::Kind::Trigger && !hitTriggers) return false;
    // The box is answered here, and returning false stops Bullet from testing it a second time.
    // Boxes on a body are compound children and do not come this way.
    if (object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      TestBox(object);
      return false;
    }
    return true;  // compound children are tested one by one below
  }
  void TestBox(const btCollisionObject* object) const {
    // No child index is needed, since an object whose own shape is a box belongs to a single
    // collider.
    ColliderRecord* rec = RecordOf(object, -1);
    if (!Accepts(rec, layerMask, hitTriggers)) return;
    const auto* box = static_cast<const btBoxShape*>(object->getCollisionShape());
    // In the box's own frame the test is against an axis-aligned box. The transform has no scale,
    // so the fraction along the ray is the same in both frames.
    const btTransform inverse = object->getWorldTransform().inverse();
    btScalar fraction = 0.0f;
    btVector3 normal;
    if (!RayEntersBox(inverse * from, inverse * to, box->getHalfExtentsWithMargin(), fraction, normal))
      return;
    Add(rec, fraction, object->getWorldTransform().getBasis() * normal);
  }
  void Add(ColliderRecord* rec, btScalar fraction, const btVector3& normal) const {
    // Only a strictly nearer hit replaces the kept one, so on a tie the first stays.
    if (!all && fraction >= best) return;
    // With a length of 50, a fraction of 0.2 gives a distance of 10 and a point a fifth of the way
    // along the segment.
    RaycastHit hit = MakeHit(rec, FromBt(from.lerp(to, fraction)), FromBt(normal), fraction * length);
    if (all) {
      hits.push_back(hit);
      return;
    }
    hits.assign(1, hit);
    best = fraction;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the child index in m_triangleIndex; for a mesh it is a real
    // triangle number, which RecordOf ignores.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = RecordOf(r.m_collisionObject, child);
    // Returning the fraction unchanged lets the ray go on past a refused collider.
    if (!Accepts(rec, layerMask, hitTriggers)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Add(rec, r.m_hitFraction, normal);
    // The fraction stays at 1 so that nothing further along is cut off. A mesh crossed several
    // times can thus give several hits.
    if (all) return m_closestHitFraction;
    // This may lie beyond a box already held in `best`; it only limits what Bullet tests next.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

}  // namespace

namespace {
bool HitTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::UseGlobal ? global : q == QueryTriggerInteraction::Collide;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Comes first because rayTest sees the Bullet objects, not the transforms.
  SyncForQuery();
  const Vector3 dir = direction.Normalized();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (dir.SqrMagnitude() == 0.0f || !(length > 0.0f)) return {};
  RayCollector cb;
  cb.layerMask = layerMask;
  cb.hitTriggers = HitTriggers(triggers, queriesHitTriggers);
  cb.all = true;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * length);
  cb.length = length;
  state->world.rayTest(cb.from, cb.to, cb);
  // Bullet reports hits in no useful order, so they are sorted here; equal distances may come out
  // either way round.
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  SyncForQuery();
  const Vector3 dir = direction.Normalized();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  if (dir.SqrMagnitude() == 0.0f || !(length > 0.0f)) return false;
  RayCollector cb;
  cb.layerMask = layerMask;
  cb.hitTriggers = HitTriggers(triggers, queriesHitTriggers);
  cb.all = false;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * length);
  cb.length = length;
  state->world.rayTest(cb.from, cb.to, cb);
  if (cb.hits.empty()) return false;
  if (hit) *hit = cb.hits.front();
  return true;
}

// Raycast normalises `d`, so the true length goes along as the limit: from (0,0,0) to (3,4,0) it
// casts 5 metres. Equal end points find nothing.
bool PhysicsWorld::Linecast(Vector3 start, Vector3 end, RaycastHit* hit, uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
  const Vector3 d = end - start;
  const float length = d.Magnitude();
  if (length <= 0.0f) return false;
  return Raycast(start, d, hit, length, layerMask, triggers);
}

namespace {

// Keeps the nearest hit without comparing, because each accepted hit lowers m_closestHitFraction
// and Bullet does not report anything beyond that.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  uint32_t layerMask;
  bool hitTriggers;
  float length;
  bool found = false;
  RaycastHit best;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info) return false;
    return info->kind != PhysicsObjectInfo::Kind::Trigger || hitTriggers;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Colliders the sphere already touches at the start are passed over; accepting a zero fraction
    // would end the sweep there.
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;  // overlapping at the start
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = RecordOf(r.m_hitCollisionObject, child);
    if (!Accepts(rec, layerMask, hitTriggers)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Despite its name, m_hitPointLocal is in world space for a convex sweep. The distance is how
    // far the sphere's centre has travelled, not how far away the point is.
    best = MakeHit(rec, FromBt(r.m_hitPointLocal), FromBt(normal), r.m_hitFraction * length);
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  uint32_t layerMask;
  bool hitTriggers;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info) return false;
    return info->kind != PhysicsObjectInfo::Kind::Trigger || hitTriggers;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are close but still apart; a distance of zero counts as
    // touching.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can be on either side of the pair, and the child index must come from the other
    // side.
    const bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRecord* rec = RecordOf(other, probeFirst ? index1 : index0);
    if (!Accepts(rec, layerMask, hitTriggers)) return 0;
    // One collider can give many contact points, above all a mesh.
    if (std::find(found.begin(), found.end(), rec->collider) == found.end()) found.push_back(rec->collider);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  SyncForQuery();
  const Vector3 dir = direction.Normalized();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  if (dir.SqrMagnitude() == 0.0f || !(length > 0.0f) || !(radius > 0.0f)) return false;
  btSphereShape sphere(radius);
  SweepCollector cb;
  cb.layerMask = layerMask;
  cb.hitTriggers = HitTriggers(triggers, queriesHitTriggers);
  cb.length = length;
  // Both ends have the same rotation, so the sweep is a pure translation.
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  state->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.found) return false;
  if (hit) *hit = cb.best;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  SyncForQuery();
  if (!(radius > 0.0f)) return {};
  btSphereShape sphere(radius);
  // Lives on the stack and is never added to the world, so nothing has to be removed afterwards.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
  OverlapCollector cb;
  cb.probe = &probe;
  cb.layerMask = layerMask;
  cb.hitTriggers = HitTriggers(triggers, queriesHitTriggers);
  state->world.contactTest(&probe, cb);
  return cb.found;
}

// Syncs once, then keeps the depth raised for the batch's lifetime. A counter lets batches nest,
// and the world must outlive the batch because the destructor writes to it.
PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld& world) : world(world) {
  world.SyncTransforms();
  ++world.queryBatchDepth;
}

PhysicsWorld::QueryBatch::~QueryBatch() { --world.queryBatchDepth; }

// ---- engine-internal access ---------------------------------------------------------------------

btDiscreteDynamicsWorld* GetDynamicsWorld(PhysicsWorld& world) { return &world.State().world; }

// For a body a valid child index is required; with -1 the result is null.
Collider* ColliderFromBullet(const btCollisionObject* object, int childIndex) {
  ColliderRecord* rec = RecordOf(object, childIndex);
  return rec ? rec->collider : nullptr;
}

// For a body this is the layer of the Rigidbody's own object, which may differ from that of the
// child collider. It is -1 for an object without info.
int LayerFromBullet(const btCollisionObject* object) {
  const PhysicsObjectInfo* info = InfoOf(object);
  return info ? info->layer : -1;
}

bool IsTriggerObject(const btCollisionObject* object) {
  const PhysicsObjectInfo* info = InfoOf(object);
  return info && info->kind == PhysicsObjectInfo::Kind::Trigger;
}

}  // namespace sv
