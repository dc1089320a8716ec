// The shapes and bodies the world builds from the components: a collider's shape and its place (its own
// static or trigger object, or a child of its body's compound), and a body's compound, mass, inertia and
// filter. Each is rebuilt only when something it is made of changed.

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldAccess.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

namespace {

/// Pose of `child`'s object relative to the body object, without scale.
btTransform RelativePose(const Transform& bodyTransform, const Transform& child) {
  // Scale is left out because CreateShape already receives it. An unrotated body at (10,0,0) with
  // a child at (12,0,0) gives an offset of (2,0,0).
  const btTransform body = MakeTransform(bodyTransform.Position(), bodyTransform.Rotation());
  const btTransform c = MakeTransform(child.Position(), child.Rotation());
  return body.inverse() * c;
}

}  // namespace

// Takes the object out of Bullet and off its transform's slot but does not destroy it, so this
// must run before the object is reset.
void RemoveObject(PhysicsWorldState& s, ColliderRecord& rec) {
  if (rec.inWorld) s.world.removeRigidBody(rec.object.get());
  rec.inWorld = false;
  LeftWorld(s, rec);
}

PhysicsWorld* PhysicsWorldAccess::WorldOf(const Rigidbody& body) { return body.world; }

// Rebuilds a collider from nothing: it leaves its old owner, loses its object, looks up its body
// again and makes a new shape. A solid collider on a body then only marks that body dirty; others
// get an object of their own. SyncStructure runs this before the bodies, so owners marked here are
// rebuilt in the same pass.
void PhysicsWorldAccess::ResolveCollider(PhysicsWorldState& s, ColliderRecord& rec) {
  Collider& collider = *rec.collider;
  if (rec.owner) {
    // The old compound holds a plain pointer to the shape replaced below, so its body must be
    // rebuilt before Bullet uses it again. A trigger was never part of the compound.
    if (!rec.lastTrigger) MarkBodyDirty(s, *rec.owner);
    std::erase(rec.owner->members, &rec);
  }
  RemoveObject(s, rec);
  rec.object.reset();
  rec.owner = nullptr;
  rec.childIndex = -1;
  if (Rigidbody* rb = collider.GetGameObject().GetComponentInParent<Rigidbody>()) {
    // A Rigidbody that is not registered with this world gives no owner, and the collider is then
    // treated as static.
    auto it = s.bodies.find(rb);
    if (it != s.bodies.end()) {
      rec.owner = it->second.get();
      rec.owner->members.push_back(&rec);
    }
  }
  const Transform& t = collider.GetTransform();
  rec.lastTrigger = collider.IsTrigger();
  // PushCollider compares the transform with these values to tell whether the collider moved or
  // changed scale.
  rec.lastScale = t.LossyScale();
  rec.lastPosition = t.Position();
  rec.lastRotation = t.Rotation();
  rec.info.layer = collider.GetGameObject().Layer();
  rec.dirty = false;
  const bool inCompound = rec.owner && !rec.lastTrigger;
  // The flag is true only for a solid collider on a body, where a mesh has to become a convex
  // hull.
  rec.shape = collider.CreateShape(rec.lastScale, inCompound);
  if (inCompound) {
    MarkBodyDirty(s, *rec.owner);
    return;
  }
  // A collider without a usable shape, such as an empty mesh, stays out of the world.
  if (!rec.shape || !rec.shape->shape) return;
  rec.info.kind = rec.lastTrigger ? PhysicsObjectInfo::Kind::Trigger : PhysicsObjectInfo::Kind::Static;
  rec.info.collider = &rec;
  btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, rec.shape->shape.get());
  rec.object = std::make_unique<btRigidBody>(ci);
  rec.object->setUserPointer(&rec.info);
  rec.object->setFriction(collider.Friction());
  rec.object->setRestitution(collider.Bounciness());
  btTransform pose = MakeTransform(rec.lastPosition, rec.lastRotation);
  // Turns the offset with the object before adding it, as PushCollider does later. Without
  // rotation, position (5,0,0) and offset (0,1,0) give (5,1,0).
  pose.setOrigin(pose * rec.shape->offset);
  rec.object->setWorldTransform(pose);
  int flags = rec.object->getCollisionFlags();
  if (rec.lastTrigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body follows it each step: kinematic, so Bullet keeps it awake.
    if (rec.owner) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet skips a pair when both objects are inactive, so a trigger kept awake still notices a
    // sleeping body.
    rec.object->setActivationState(DISABLE_DEACTIVATION);
  }
  // Must precede AddToWorld, because Bullet sorts objects into static and moving by these flags
  // when they are added.
  rec.object->setCollisionFlags(flags);
  AddToWorld(s, rec.object.get(), rec.lastTrigger, !rec.owner);
  rec.inWorld = true;
  EnteredWorld(s, rec);
}

// Takes the body out of the world, rebuilds its compound around the centre of mass, applies the
// component's settings and puts it back with its velocities. An existing btRigidBody is reused, so
// its address stays the same.
void PhysicsWorldAccess::RebuildBody(PhysicsWorldState& s, BodyRecord& rec) {
  Rigidbody& rb = *rec.body;
  const Transform& bt = rb.GetTransform();
  rec.dirty = false;
  // The stored values serve only the first build; after that the live Bullet body is the source.
  Vector3 linear = rb.storedVelocity, angular = rb.storedAngularVelocity;
  if (rec.rigid) {
    // Joint frames are measured from the centre of mass, which may shift below.
    RemoveJointsOf(s, rec.rigid.get());
    linear = FromBt(rec.rigid->getLinearVelocity());
    angular = FromBt(rec.rigid->getAngularVelocity());
    if (rec.inWorld) s.world.removeRigidBody(rec.rigid.get());
    rec.inWorld = false;
  }
  // Children in a stable order (registration id) so child indices do not depend on the order they joined.
  rec.children.clear();
  for (ColliderRecord* crec : rec.members)
    if (!crec->lastTrigger && crec->shape && crec->shape->shape) rec.children.push_back(crec);
  std::sort(rec.children.begin(), rec.children.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });

  std::vector<btTransform> poses;
  btVector3 centroid(0, 0, 0);
  float totalVolume = 0.0f;
  for (ColliderRecord* c : rec.children) {
    btTransform pose = RelativePose(bt, c->collider->GetTransform());
    pose.setOrigin(pose * c->shape->offset);
    poses.push_back(pose);
    // The floor gives a shape without volume a tiny weight, so totalVolume is above zero whenever
    // there is a child and the divisions by it are defined.
    const float v = std::max(c->shape->volume, 1e-6f);
    // Volumes of 1 at x = 0 and 3 at x = 4 put the centroid at x = 3.
    centroid += pose.getOrigin() * v;
    totalVolume += v;
  }
  if (totalVolume > 0.0f) centroid /= totalVolume;
  // Object-local centre of mass; body offsets are unscaled, the custom one is in local units.
  rec.comLocal =
      rb.customCenterOfMass ? Vector3::Scale(*rb.customCenterOfMass, bt.LossyScale()) : FromBt(centroid);
  const btVector3 com = ToBt(rec.comLocal);

  const float mass = rb.Mass();
  btVector3 inertia(0, 0, 0);
  rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.children.size()));
  for (size_t i = 0; i < rec.children.size(); ++i) {
    btTransform local = poses[i];
    // Bullet keeps a body's origin at its centre of mass, so the children shift by -com. Code that
    // writes the pose adds comLocal, and PullTransforms subtracts it.
    local.setOrigin(local.getOrigin() - com);
    rec.compound->addChildShape(local, rec.children[i]->shape->shape.get());
    // Must equal the position in rec.children, which the queries use to get from a Bullet child
    // index to a collider.
    rec.children[i]->childIndex = static_cast<int>(i);
    // Diagonal inertia: each child's own, rotated, plus the parallel-axis term.
    const float mi = mass * std::max(rec.children[i]->shape->volume, 1e-6f) / totalVolume;
    btVector3 own(0, 0, 0);
    rec.children[i]->shape->shape->calculateLocalInertia(mi, own);
    const btMatrix3x3& r = local.getBasis();
    btVector3 rotated(0, 0, 0);
    // Takes the diagonal of R·I·Rᵀ and drops the rest, since Bullet accepts three moments only. A
    // quarter turn about z makes (1,2,3) into (2,1,3).
    for (int row = 0; row < 3; ++row)
      for (int k = 0; k < 3; ++k) rotated[row] += r[row][k] * r[row][k] * own[k];
    const btVector3 d = local.getOrigin();
    // A child of mass 2 at (3,0,0) adds (0,18,18).
    inertia += rotated + mi * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                        d.x() * d.x() + d.y() * d.y());
  }
  btCollisionShape* shape = rec.compound.get();
  if (rec.children.empty()) {
    // Collides with nothing, but still falls and takes forces like a unit cube.
    rec.empty = std::make_unique<btEmptyShape>();
    shape = rec.empty.get();
    // A cube of side 1 has a moment of mass / 6 about each axis, so 12 kg gives 2.
    inertia = btVector3(mass / 6.0f, mass / 6.0f, mass / 6.0f);
  }
  if (!rec.rigid) {
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    rec.rigid = std::make_unique<btRigidBody>(ci);
    rec.rigid->setUserPointer(&rec.info);
    rec.rigid->setSleepingThresholds(0.1f, 0.1f);
  } else {
    // The body still points to the compound that was replaced above, so this has to happen before
    // anything reads its shape.
    rec.rigid->setCollisionShape(shape);
  }
  rec.info.layer = rb.GetGameObject().Layer();
  btRigidBody& r = *rec.rigid;
  // Both flags are cleared first, so switching either setting off takes effect on a reused body.
  int flags = r.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (!rb.DetectCollisions()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.setCollisionFlags(flags);
  if (rb.IsKinematic()) {
    r.setMassProps(0.0f, btVector3(0, 0, 0));
    r.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // A mass above zero also clears the static flag that Bullet sets for zero mass, which lets a
    // kinematic body become dynamic again.
    r.setMassProps(mass, inertia);
    // setActivationState does not leave DISABLE_DEACTIVATION, so the state has to be forced.
    if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
  }
  r.updateInertiaTensor();
  if (!rec.children.empty()) {
    // The compound has one material for all its children, taken from the collider with the lowest
    // id.
    r.setFriction(rec.children[0]->collider->Friction());
    r.setRestitution(rec.children[0]->collider->Bounciness());
  }
  const RigidbodyConstraints c = rb.Constraints();
  // Bullet multiplies motion by these factors: 0 freezes an axis and 1 leaves it free.
  auto free = [&](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
  r.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                              free(RigidbodyConstraints::FreezePositionY),
                              free(RigidbodyConstraints::FreezePositionZ)));
  r.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                               free(RigidbodyConstraints::FreezeRotationY),
                               free(RigidbodyConstraints::FreezeRotationZ)));
  if (rb.GetCollisionDetectionMode() == CollisionDetectionMode::Continuous && !rec.children.empty()) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    // The thinnest side decides: at 0.2 m, moving more than 0.1 m in a step starts the swept test,
    // with a sphere of radius 0.08 m.
    const float size = (hi - lo).minAxis() >= 0 ? (hi - lo)[(hi - lo).minAxis()] : 0.1f;
    r.setCcdMotionThreshold(size * 0.5f);
    r.setCcdSweptSphereRadius(size * 0.4f);
  } else {
    // Zero turns continuous detection off, also on a body that had it before.
    r.setCcdMotionThreshold(0.0f);
  }
  const Vector3 pos = bt.Position();
  const Quaternion rot = bt.Rotation();
  btTransform pose = MakeTransform(pos, rot);
  pose.setOrigin(pose * com);
  r.setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between this transform and the world
  // one, so a stale value would look like a jump.
  r.setInterpolationWorldTransform(pose);
  // Records the pose just written, so the next PushBody does not take it for a move.
  rec.hasWritten = true;
  rec.writtenPosition = pos;
  rec.writtenRotation = rot;
  if (rb.IsKinematic() && !rb.DetectCollisions()) {
    // Moved only by game code and touching nothing: kept out of the world until that changes, so
    // moving it costs nothing (queries do not see it either).
    LeftWorld(s, rec);
    return;
  }
  AddToWorld(s, &r, false, false);
  // Must follow AddToWorld, because adding a dynamic body resets its gravity to the world's.
  r.setGravity(rb.UseGravity() ? s.world.getGravity() : btVector3(0, 0, 0));
  if (!rb.IsKinematic()) {
    // The factor removes any speed along an axis that is now frozen.
    r.setLinearVelocity(ToBt(linear) * r.getLinearFactor());
    r.setAngularVelocity(ToBt(angular) * r.getAngularFactor());
  } else {
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
  }
  rec.inWorld = true;
  // Hooks the body to its transform again and queues a move request that was waiting while it was
  // out.
  EnteredWorld(s, rec);
}


}  // namespace sv
