/*
 * Ties colliders, rigidbodies and joints of the scene to a Bullet world and turns Bullet's
 * contacts into enter, stay and exit callbacks. Registering or changing a component mostly just
 * marks its record dirty; the structure sync at the start of a fixed step acts on those marks, and
 * transforms are pushed after it. Once Bullet has stepped, joints are measured, transforms are
 * pulled back, and the new contact pairs are compared with the touching map left by the step
 * before. Callbacks run last, on settled records. Unregistering a collider works at once instead,
 * sending its exit events straight away.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorldAccess.h"
#include "platform/physics/Rigidbody.h"

namespace sv {

namespace {

// Unity-like contact offset: surfaces this close count as touching.
constexpr float kTouchDistance = 0.01f;

// The order of the ids matters: (1, 2) gives 0x0000000100000002 while (2, 1) gives another key, so
// callers must pass the smaller id first. The cast comes before the shift because shifting a
// 32-bit value by 32 is undefined.
uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// The cast is unchecked, so a user pointer in this world must be null or point to a
// PhysicsObjectInfo. A null result means the object is not one of ours.
const PhysicsObjectInfo* InfoOf(const btCollisionObject* object) {
  return object ? static_cast<const PhysicsObjectInfo*>(object->getUserPointer()) : nullptr;
}

// Kinematic bodies do not count as moving, so a solid pair of two kinematic bodies, or of one and
// a static collider, is filtered out.
bool IsMovingBody(const PhysicsObjectInfo* info) {
  return info && info->kind == PhysicsObjectInfo::Kind::Body && !info->body->body->IsKinematic();
}
bool IsAnyBody(const PhysicsObjectInfo* info) { return info && info->kind == PhysicsObjectInfo::Kind::Body; }
// Null means a collider without a body. Two such colliders both yield null, so callers must test
// for null before comparing owners.
BodyRecord* OwnerOf(const PhysicsObjectInfo* info) {
  if (!info) return nullptr;
  if (info->kind == PhysicsObjectInfo::Kind::Body) return info->body;
  return info->collider ? info->collider->owner : nullptr;
}

// Finds the collider behind a contact. For a body, the contact's child index selects from
// children, which must therefore keep the order of the compound's child shapes.
ColliderRecord* ColliderOf(const PhysicsObjectInfo* info, int childIndex) {
  if (!info) return nullptr;
  if (info->kind != PhysicsObjectInfo::Kind::Body) return info->collider;
  const auto& children = info->body->children;
  if (children.empty()) return nullptr;
  // An index that names no child falls back to the first: with three children, -1 and 5 both give
  // children[0].
  if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) childIndex = 0;
  return children[childIndex];
}

// One callback waiting to be sent. Collision callbacks receive the collision member and trigger
// callbacks receive other; the pointers own nothing.
struct PendingEvent {
  enum class Type { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
  Type type;
  GameObject* receiver;
  Collision collision;
  Collider* other = nullptr;
};

}  // namespace

// Bullet asks this when two bounding boxes overlap. A false answer means no pair, hence no
// contacts and no events, so the checks here also decide which callbacks can happen.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const auto* objA = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* objB = static_cast<const btCollisionObject*>(b->m_clientObject);
  const PhysicsObjectInfo* infoA = InfoOf(objA);
  const PhysicsObjectInfo* infoB = InfoOf(objB);
  if (!infoA || !infoB) {
    // Objects added by other platform code keep Bullet's group and mask rule.
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) &&
           (b->m_collisionFilterGroup & a->m_collisionFilterMask);
  }
  const bool triggerA = infoA->kind == PhysicsObjectInfo::Kind::Trigger;
  const bool triggerB = infoB->kind == PhysicsObjectInfo::Kind::Trigger;
  // Two triggers do not report each other, whatever bodies they belong to.
  if (triggerA && triggerB) return false;
  BodyRecord* ownerA = OwnerOf(infoA);
  BodyRecord* ownerB = OwnerOf(infoB);
  // Parts of one body must not collide with each other. The null test keeps two static colliders
  // from passing as parts of the same body.
  if (ownerA && ownerA == ownerB) return false;
  if ((ownerA && !ownerA->body->DetectCollisions()) || (ownerB && !ownerB->body->DetectCollisions()))
    return false;
  if (triggerA || triggerB) {
    // A trigger reports bodies only (kinematic ones included), and a body's trigger reports anything.
    const PhysicsObjectInfo* other = triggerA ? infoB : infoA;
    BodyRecord* triggerOwner = triggerA ? ownerA : ownerB;
    // A static trigger against a static collider stops here. The same trigger against a kinematic
    // body goes on to the layer check.
    if (!IsAnyBody(other) && !triggerOwner) return false;
  } else if (!IsMovingBody(infoA) && !IsMovingBody(infoB)) {
    return false;
  }
  // The layer matrix comes last and can only refuse pairs that the rules above let through.
  return matrix->Collides(infoA->layer, infoB->layer);
}

// The filter keeps a pointer to the matrix and the pair cache keeps one to the filter, so later
// matrix edits are seen without installing the filter again.
PhysicsWorld::PhysicsWorld() : state(std::make_unique<PhysicsWorldState>()) {
  state->filter.matrix = &matrix;
  state->world.getPairCache()->setOverlapFilterCallback(&state->filter);
  state->world.setGravity(btVector3(0, -9.81f, 0));
  // Penetration is pushed out without adding velocity, so resting stacks do not jitter.
  state->world.getSolverInfo().m_splitImpulse = 1;
}

// Constraints leave the Bullet world before the bodies they refer to. Clearing each component's
// world pointer keeps components that outlive this world from reaching into it.
PhysicsWorld::~PhysicsWorld() {
  auto& s = *state;
  for (auto& [joint, rec] : s.joints) {
    if (rec->constraint) s.world.removeConstraint(rec->constraint.get());
    joint->world = nullptr;
  }
  for (auto& [collider, rec] : s.colliders) {
    if (rec->inWorld) s.world.removeRigidBody(rec->object.get());
    collider->world = nullptr;
  }
  for (auto& [body, rec] : s.bodies) {
    if (rec->inWorld) s.world.removeRigidBody(rec->rigid.get());
    body->world = nullptr;
  }
  ReleaseAllSlots(s);
}

// Does not create a world, unlike For: the result is null without a current scene or when the
// scene has no physics world yet.
PhysicsWorld* PhysicsWorld::Current() {
  Scene* scene = Scene::Current();
  return scene ? scene->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::For(Scene& scene) {
  if (PhysicsWorld* world = scene.GetSystem<PhysicsWorld>()) return *world;
  return scene.AddSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::Gravity() const { return FromBt(state->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
  state->world.setGravity(ToBt(gravity));
  // Bullet hands a new gravity to active bodies only, so the records are marked dirty as well,
  // sleeping bodies included.
  for (auto& [body, rec] : state->bodies) MarkBodyDirty(*state, *rec);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Nothing to do when the matrix already agrees: with ignore true and Collides already false,
  // both sides are false. This avoids re-adding the whole world for no change.
  if (matrix.Collides(a, b) == !ignore) return;
  matrix.IgnoreLayerCollision(a, b, ignore);
  // Existing broadphase pairs were accepted under the old matrix: re-add everything.
  state->refilterAll = true;
  state->structureDirty = true;
}

// ---- registration -----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  // Indexing creates an empty entry for a new collider, while a repeated call finds the old record
  // and keeps its id.
  auto& rec = state->colliders[&collider];
  if (!rec) {
    rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    // Ids order the two sides of a contact pair. A collider that is unregistered and registered
    // again gets a new one, so it starts fresh pairs.
    rec->id = state->nextColliderId++;
  }
  rec->dirty = true;
  state->dirtyColliders.insert(rec.get());
  state->structureDirty = true;
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
  auto it = state->colliders.find(&collider);
  if (it == state->colliders.end()) return;
  it->second->dirty = true;
  state->dirtyColliders.insert(it->second.get());
  state->structureDirty = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
  auto& rec = state->bodies[&body];
  if (!rec) {
    rec = std::make_unique<BodyRecord>();
    rec->body = &body;
    rec->info.kind = PhysicsObjectInfo::Kind::Body;
    // The info points back into its own record. That holds because records live on the heap and
    // stay put when the map grows.
    rec->info.body = rec.get();
  }
  MarkBodyDirty(*state, *rec);
  // Colliders below this body that were static (or another body's) until now join its compound. Only
  // those: a body spawned in a built town must not rebuild every collider of the town.
  MarkCollidersBelow(body.GetTransform());
  state->structureDirty = true;
}

// Walks the whole subtree and skips colliders that are not registered. It leaves structureDirty
// alone, so the caller has to set it.
void PhysicsWorld::MarkCollidersBelow(const Transform& top) {
  for (Collider* collider : top.GetGameObject().GetComponents<Collider>()) {
    auto it = state->colliders.find(collider);
    if (it == state->colliders.end()) continue;
    it->second->dirty = true;
    state->dirtyColliders.insert(it->second.get());
  }
  for (int i = 0; i < top.ChildCount(); ++i) MarkCollidersBelow(*top.GetChild(i));
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
  auto it = state->bodies.find(&body);
  if (it == state->bodies.end()) return;
  MarkBodyDirty(*state, *it->second);
}

void PhysicsWorld::MoveRequested(Rigidbody& body) {
  auto it = state->bodies.find(&body);
  // A body that is not in the Bullet world queues no move.
  if (it != state->bodies.end() && it->second->inWorld) QueueMove(*state, *it->second);
}

void PhysicsWorld::JointChanged(ConfigurableJoint& joint) {
  auto it = state->joints.find(&joint);
  if (it == state->joints.end()) return;
  it->second->dirty = true;
  state->structureDirty = true;
}

// Makes the next build take new frames from the current poses. JointChanged alone keeps the stored
// frames, so a changed limit does not shift the joint's rest pose.
void PhysicsWorld::JointFramesChanged(ConfigurableJoint& joint) {
  auto it = state->joints.find(&joint);
  if (it == state->joints.end()) return;
  it->second->framesValid = false;
  JointChanged(joint);
}

void PhysicsWorld::Register(ConfigurableJoint& joint) {
  auto& rec = state->joints[&joint];
  if (!rec) {
    rec = std::make_unique<JointRecord>();
    rec->joint = &joint;
  }
  rec->dirty = true;
  state->structureDirty = true;
}

void PhysicsWorld::Unregister(ConfigurableJoint& joint) {
  auto it = state->joints.find(&joint);
  if (it == state->joints.end()) return;
  // Bullet holds a plain pointer to the constraint, so it must be removed before the erase below
  // frees it.
  if (it->second->constraint) state->world.removeConstraint(it->second->constraint.get());
  state->joints.erase(it);
}

// ---- shapes and bodies ------------------------------------------------------------------------

void RemoveJointsOf(PhysicsWorldState& s, const btRigidBody* rigid) {
  for (auto& [joint, rec] : s.joints) {
    // A constraint refers to its bodies and cannot outlive them. The joint itself stays registered
    // and dirty with its frames kept, so a later sync can build it again.
    if (rec->constraint && (rec->bodyA == rigid || rec->bodyB == rigid)) {
      s.world.removeConstraint(rec->constraint.get());
      rec->constraint.reset();
      rec->bodyA = rec->bodyB = nullptr;
      rec->dirty = true;
      s.structureDirty = true;
    }
  }
}

void AddToWorld(PhysicsWorldState& s, btRigidBody* object, bool trigger, bool isStatic) {
  // Triggers sit in their own group so rays cast with Bullet's default filter never see them.
  const int group = trigger ? btBroadphaseProxy::SensorTrigger
                            : (isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter);
  // This narrow mask does not keep triggers from meeting bodies: for objects with an info,
  // LayerFilter decides and does not read group or mask.
  const int mask = trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::AllFilter;
  s.world.addRigidBody(object, group, mask);
}

// Works in three stages: gather the exit events while both records exist, remove the record, then
// call the receivers. A callback that enters this class again therefore finds the collider already
// gone.
void PhysicsWorld::Unregister(Collider& collider) {
  auto it = state->colliders.find(&collider);
  if (it == state->colliders.end()) return;
  ColliderRecord* rec = it->second.get();
  // Pairs it was part of end now, while both sides still exist.
  std::vector<PendingEvent> events;
  for (auto p = state->touching.begin(); p != state->touching.end();) {
    if (p->second.a == rec || p->second.b == rec) {
      // Both colliders hear of the exit, each being given the other one.
      for (int side = 0; side < 2; ++side) {
        ColliderRecord* self = side == 0 ? p->second.a : p->second.b;
        ColliderRecord* other = side == 0 ? p->second.b : p->second.a;
        Collider* selfCollider = self->collider;
        Collider* otherCollider = other->collider;
        // The collider's own object is told, and its body's object too if that is a different one.
        // Without the comparison below, a collider sitting on the body's object would be told
        // twice.
        std::vector<GameObject*> receivers{&selfCollider->GetGameObject()};
        if (Rigidbody* rb = self->owner ? self->owner->body : nullptr;
            rb && &rb->GetGameObject() != receivers[0])
          receivers.push_back(&rb->GetGameObject());
        for (GameObject* receiver : receivers) {
          PendingEvent ev{
              p->second.trigger ? PendingEvent::Type::TriggerExit : PendingEvent::Type::CollisionExit,
              receiver,
              {},
              otherCollider};
          ev.collision.collider = otherCollider;
          ev.collision.rigidbody = other->owner ? other->owner->body : nullptr;
          ev.collision.gameObject = &otherCollider->GetGameObject();
          ev.collision.transform = &otherCollider->GetTransform();
          events.push_back(std::move(ev));
        }
      }
      p = state->touching.erase(p);
    } else {
      ++p;
    }
  }
  if (rec->owner) {
    if (!rec->lastTrigger) MarkBodyDirty(*state, *rec->owner);
    // The owner lists its members by plain pointer, so the entry must go before the record is
    // freed.
    std::erase(rec->owner->members, rec);
  }
  RemoveObject(*state, *rec);
  // This set holds plain pointers as well; a leftover entry would be read by the next sync after
  // the record is gone.
  state->dirtyColliders.erase(rec);
  state->colliders.erase(it);
  for (auto& ev : events) {
    // Checked per event, because an earlier callback in this loop may have deactivated the
    // receiver.
    if (!ev.receiver->ActiveInHierarchy()) continue;
    const bool trigger = ev.type == PendingEvent::Type::TriggerExit;
    ev.receiver->ForEachComponent([&](Component& c) {
      if (trigger)
        c.OnTriggerExit(*ev.other);
      else
        c.OnCollisionExit(ev.collision);
    });
  }
}

// Takes the body apart in a fixed order: save its velocities, drop its joints, release its
// colliders, forget the record, then register the colliders again so that the next sync finds them
// a new owner.
void PhysicsWorld::Unregister(Rigidbody& body) {
  auto it = state->bodies.find(&body);
  if (it == state->bodies.end()) return;
  BodyRecord* rec = it->second.get();
  if (rec->rigid) {
    if (rec->inWorld) {
      // The velocities are copied to the component because the Bullet body holding them is about
      // to go.
      body.storedVelocity = FromBt(rec->rigid->getLinearVelocity());
      body.storedAngularVelocity = FromBt(rec->rigid->getAngularVelocity());
      state->world.removeRigidBody(rec->rigid.get());
    }
    RemoveJointsOf(*state, rec->rigid.get());
  }
  // Its colliders become static (or move to another body above); their pairs end with them.
  std::vector<Collider*> orphans;
  // Copied first, since unregistering a collider erases it from rec->members. The list keeps
  // component pointers because the records are destroyed on the way.
  for (ColliderRecord* crec : rec->members) orphans.push_back(crec->collider);
  for (Collider* c : orphans) Unregister(*c);
  // After the orphans, which queue their body for a rebuild as they go.
  ForgetBody(*state, *rec);
  state->bodies.erase(it);
  // Each collider gets a new record without an owner, and a new id.
  for (Collider* c : orphans) Register(*c);
}

namespace {

// Builds a right-angled basis by removing from secondary its part along axis. For axis (0, 1, 0)
// and secondary (1, 1, 0), x is (0, 1, 0), y becomes (1, 0, 0) and z is (0, 0, -1).
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
  Vector3 x = axis.Normalized();
  // A normalised axis has squared length 1, so a value below 0.5 means that no direction was
  // given.
  if (x.SqrMagnitude() < 0.5f) x = Vector3::right();
  Vector3 y = secondary - x * Vector3::Dot(secondary, x);
  if (y.SqrMagnitude() < 1e-8f) {
    // Secondary along the primary axis: take any perpendicular, preferring the object's x or y.
    const Vector3 pick = std::fabs(x.x) < 0.9f ? Vector3::right() : Vector3::up();
    // The 0.9 test keeps pick well away from x, so what remains is at least about 0.43 long and
    // can be normalised.
    y = pick - x * Vector3::Dot(pick, x);
  }
  y.Normalize();
  const Vector3 z = Vector3::Cross(x, y);
  // The constructor takes rows, so the three axes end up as the columns.
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

btTransform ObjectPose(const Transform& t) { return MakeTransform(t.Position(), t.Rotation()); }

// Bullet places a body by its centre of mass, while joint frames are stored relative to the
// object's origin. This offset leads from one to the other and is a pure shift.
btTransform ComOffset(const BodyRecord& rec) {
  return btTransform(btQuaternion::getIdentity(), ToBt(rec.comLocal));
}

}  // namespace

// Replaces any existing constraint with a new one. The early returns for a body that is not in the
// world leave the joint dirty so it is tried again; a broken joint is marked done and gets no
// constraint.
void PhysicsWorldAccess::BuildJoint(PhysicsWorldState& s, JointRecord& rec) {
  ConfigurableJoint& joint = *rec.joint;
  if (rec.constraint) {
    s.world.removeConstraint(rec.constraint.get());
    rec.constraint.reset();
    rec.bodyA = rec.bodyB = nullptr;
  }
  if (joint.broken) {
    rec.dirty = false;
    return;
  }
  Rigidbody* own = joint.GetGameObject().GetComponent<Rigidbody>();
  auto ownIt = own ? s.bodies.find(own) : s.bodies.end();
  if (ownIt == s.bodies.end() || !ownIt->second->inWorld) {
    // The build is retried while the body is absent, so the flag limits the warning to one per
    // record.
    if (!rec.missingBodyLogged)
      Log::Warning("physics: joint on '" + joint.GetGameObject().Name() + "' has no Rigidbody on its object");
    rec.missingBodyLogged = true;
    return;  // stays dirty: built once the body exists
  }
  BodyRecord* a = ownIt->second.get();
  BodyRecord* b = nullptr;
  if (Rigidbody* other = joint.connectedBody.Get()) {
    auto it = s.bodies.find(other);
    // The connected body exists but is not in the world yet. The joint waits, still dirty and
    // without a warning.
    if (it == s.bodies.end() || !it->second->inWorld) return;
    b = it->second.get();
  }
  const Transform& ta = own->GetTransform();
  // Frames are taken once, from the poses at that moment, and stored relative to each object. A
  // rebuild reuses them; measuring again would turn any drift since then into the new rest pose.
  if (!rec.framesValid) {
    const Vector3 worldAnchor = ta.TransformPoint(joint.anchor);
    const Vector3 axis = joint.configuredInWorldSpace ? joint.axis : ta.Rotation() * joint.axis;
    const Vector3 secondary =
        joint.configuredInWorldSpace ? joint.secondaryAxis : ta.Rotation() * joint.secondaryAxis;
    const btMatrix3x3 basis = JointBasis(axis, secondary);
    const btTransform worldFrame(basis, ToBt(worldAnchor));
    rec.frameInObjectA = ObjectPose(ta).inverse() * worldFrame;
    Vector3 connectedWorld = worldAnchor;
    if (b) {
      const Transform& tb = b->body->GetTransform();
      // With auto configuration the anchor is written back to the joint and both frames start at
      // the same point. Otherwise the given anchor is used, and the two frames may start apart.
      if (joint.autoConfigureConnectedAnchor)
        joint.connectedAnchor = tb.InverseTransformPoint(worldAnchor);
      else
        connectedWorld = tb.TransformPoint(joint.connectedAnchor);
      rec.frameInObjectB = ObjectPose(tb).inverse() * btTransform(basis, ToBt(connectedWorld));
    } else {
      if (joint.autoConfigureConnectedAnchor)
        joint.connectedAnchor = worldAnchor;
      else
        connectedWorld = joint.connectedAnchor;
      // Without a connected body the second frame is in world space, and so is connectedAnchor.
      rec.frameInObjectB = btTransform(basis, ToBt(connectedWorld));
    }
    rec.framesValid = true;
  }
  // Converts from object space to centre-of-mass space. With the centre at (0, 1, 0), an anchor at
  // (0, 3, 0) becomes (0, 2, 0). The stored frame stays valid if the centre moves later.
  const btTransform frameA = ComOffset(*a).inverse() * rec.frameInObjectA;
  btRigidBody& rbB = b ? *b->rigid : btTypedConstraint::getFixedBody();
  const btTransform frameB = b ? ComOffset(*b).inverse() * rec.frameInObjectB : rec.frameInObjectB;
  rec.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rigid, rbB, frameA, frameB);
  auto& c = *rec.constraint;
  // Turns a motion mode into Bullet's limit pair: equal limits lock the axis, and lower above
  // upper frees it.
  auto range = [](ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
    switch (m) {
      case ConfigurableJointMotion::Locked: outLo = outHi = 0.0f; break;
      case ConfigurableJointMotion::Limited:
        outLo = lo;
        outHi = hi;
        break;
      case ConfigurableJointMotion::Free:
        outLo = 1.0f;
        outHi = -1.0f;
        break;  // lower above upper: free
    }
  };
  btVector3 linLo, linHi, angLo, angHi;
  // A negative limit becomes 0, which holds a Limited axis as firmly as a Locked one.
  const float lim = std::max(joint.linearLimit.limit, 0.0f);
  for (int i = 0; i < 3; ++i) range(joint.motions[i], -lim, lim, linLo[i], linHi[i]);
  const float d2r = Mathf::Deg2Rad;
  // Low is forced to zero or below and high to zero or above, so the range contains the starting
  // angle: low 20 becomes 0 and low -200 becomes -177.
  range(joint.motions[3], std::clamp(joint.lowAngularXLimit.limit, -177.0f, 0.0f) * d2r,
        std::clamp(joint.highAngularXLimit.limit, 0.0f, 177.0f) * d2r, angLo[0], angHi[0]);
  // Y is the middle angle of Bullet's default rotation order and is unique only within 90 degrees
  // either way, hence a tighter cap than for the other two axes.
  const float y = std::clamp(joint.angularYLimit.limit, 0.0f, 85.0f) * d2r;
  range(joint.motions[4], -y, y, angLo[1], angHi[1]);
  const float z = std::clamp(joint.angularZLimit.limit, 0.0f, 177.0f) * d2r;
  range(joint.motions[5], -z, z, angLo[2], angHi[2]);
  c.setLinearLowerLimit(linLo);
  c.setLinearUpperLimit(linHi);
  c.setAngularLowerLimit(angLo);
  c.setAngularUpperLimit(angHi);
  for (int i = 0; i < 3; ++i) c.setBounce(i, joint.linearLimit.bounciness);
  c.setBounce(3, joint.highAngularXLimit.bounciness);
  c.setBounce(4, joint.angularYLimit.bounciness);
  c.setBounce(5, joint.angularZLimit.bounciness);
  // Bullet fills this in during the step but does not own it, so it lives in the record beside the
  // constraint.
  rec.feedback = std::make_unique<btJointFeedback>();
  c.setJointFeedback(rec.feedback.get());
  // Bullet's flag means the opposite of the joint's: true switches off collisions between the
  // linked bodies.
  s.world.addConstraint(&c, !joint.enableCollision);
  rec.bodyA = a->rigid.get();
  rec.bodyB = b ? b->rigid.get() : nullptr;
  // A sleeping body would not respond to the new constraint until something else woke it.
  a->rigid->activate(true);
  if (b) b->rigid->activate(true);
  rec.dirty = false;
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  // Structure comes first so that new objects exist before poses are pushed. This is the same pair
  // of calls that opens a fixed step, without the stepping.
  PhysicsWorldAccess::SyncStructure(*state);
  PhysicsWorldAccess::PushTransforms(*state, Time::FixedDeltaTime(), false);
}

namespace {

// Folds Bullet's manifolds into one entry per collider pair. Several points, or several manifolds
// of compound bodies, can add to the same entry.
void CollectContacts(PhysicsWorldState& s, std::unordered_map<uint64_t, PairContact>& out) {
  const int count = s.dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
    const PhysicsObjectInfo* info0 = InfoOf(m->getBody0());
    const PhysicsObjectInfo* info1 = InfoOf(m->getBody1());
    if (!info0 || !info1) continue;
    const bool trigger =
        info0->kind == PhysicsObjectInfo::Kind::Trigger || info1->kind == PhysicsObjectInfo::Kind::Trigger;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      // Triggers need real contact, while solids may be slightly apart: a gap of 0.005 counts for
      // two solids but not for a trigger. A pair with no point close enough gets no entry and so
      // ends.
      if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      ColliderRecord* c0 = ColliderOf(info0, pt.m_index0);
      ColliderRecord* c1 = ColliderOf(info1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The lower id becomes a, whichever body Bullet lists first. With ids 7 and 3, a is 3 and
      // the normal and impulse are negated below, so the pair reads from a's side each step.
      const bool swap = c1->id < c0->id;
      ColliderRecord* a = swap ? c1 : c0;
      ColliderRecord* b = swap ? c0 : c1;
      PairContact& pair = out[PairKey(a->id, b->id)];
      pair.a = a;
      pair.b = b;
      pair.trigger = trigger;
      if (trigger) continue;
      // Bullet's normal points from body 1 to body 0; the impulses act on body 0 along it.
      btVector3 normal0 = pt.m_normalWorldOnB;
      btVector3 impulse0 = pt.m_normalWorldOnB * pt.m_appliedImpulse +
                           pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                           pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
      if (swap) {
        normal0 = -normal0;
        impulse0 = -impulse0;
      }
      ContactPoint cp;
      // The two surface points differ by the gap or overlap, so their midpoint is reported.
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = FromBt(normal0);
      cp.separation = pt.getDistance();
      cp.thisCollider = a->collider;
      cp.otherCollider = b->collider;
      pair.points.push_back(cp);
      pair.impulseOnA += impulse0;
    }
  }
}

Rigidbody* BodyOf(const ColliderRecord& rec) { return rec.owner ? rec.owner->body : nullptr; }

// Colliders without a body, or whose body is not in the world, count as standing still.
btVector3 PreStepVelocity(const ColliderRecord& rec) {
  return rec.owner && rec.owner->inWorld ? rec.owner->preStepVelocity : btVector3(0, 0, 0);
}

// Phase 0 is enter, 1 is stay and 2 is exit. One pair yields two to four events: each side's
// collider object, plus its body's object when that differs.
void AddPairEvents(const PairContact& pair, int phase, std::vector<PendingEvent>& events) {
  for (int side = 0; side < 2; ++side) {
    const ColliderRecord& self = side == 0 ? *pair.a : *pair.b;
    const ColliderRecord& other = side == 0 ? *pair.b : *pair.a;
    PendingEvent::Type type;
    if (pair.trigger)
      type = phase == 0 ? PendingEvent::Type::TriggerEnter
                        : (phase == 1 ? PendingEvent::Type::TriggerStay : PendingEvent::Type::TriggerExit);
    else
      type = phase == 0
                 ? PendingEvent::Type::CollisionEnter
                 : (phase == 1 ? PendingEvent::Type::CollisionStay : PendingEvent::Type::CollisionExit);
    Collision collision;
    if (!pair.trigger) {
      collision.collider = other.collider;
      collision.rigidbody = BodyOf(other);
      collision.gameObject = &other.collider->GetGameObject();
      collision.transform = &other.collider->GetTransform();
      // An exit carries no contact points or impulse, because the surfaces no longer touch.
      if (phase != 2) {
        // The pair is stored from a's side, so normals and impulse are flipped for b.
        const float sign = side == 0 ? 1.0f : -1.0f;
        collision.contacts = pair.points;
        for (ContactPoint& cp : collision.contacts) {
          cp.normal = cp.normal * sign;
          cp.thisCollider = self.collider;
          cp.otherCollider = other.collider;
        }
        collision.impulse = FromBt(pair.impulseOnA) * sign;
      }
      // Speed of the other as seen from self: falling at (0, -5, 0) onto a static collider gives
      // (0, 5, 0).
      collision.relativeVelocity = FromBt(PreStepVelocity(other) - PreStepVelocity(self));
    }
    GameObject* first = &self.collider->GetGameObject();
    events.push_back({type, first, collision, other.collider});
    if (Rigidbody* rb = BodyOf(self); rb && &rb->GetGameObject() != first)
      events.push_back({type, &rb->GetGameObject(), collision, other.collider});
  }
}

void Deliver(const PendingEvent& ev) {
  // Tested at delivery, not when the event was made, because an earlier callback may have switched
  // the receiver off.
  if (!ev.receiver->ActiveInHierarchy()) return;
  ev.receiver->ForEachComponent([&](Component& c) {
    switch (ev.type) {
      case PendingEvent::Type::CollisionEnter: c.OnCollisionEnter(ev.collision); break;
      case PendingEvent::Type::CollisionStay: c.OnCollisionStay(ev.collision); break;
      case PendingEvent::Type::CollisionExit: c.OnCollisionExit(ev.collision); break;
      case PendingEvent::Type::TriggerEnter: c.OnTriggerEnter(*ev.other); break;
      case PendingEvent::Type::TriggerStay: c.OnTriggerStay(*ev.other); break;
      case PendingEvent::Type::TriggerExit: c.OnTriggerExit(*ev.other); break;
    }
  });
}

// Keeps the force for OnJointBreak, which runs after the constraint that carried it has been
// removed.
struct JointBreak {
  ConfigurableJoint* joint;
  float force;
};

}  // namespace

// The order matters: sync and push, step, measure joints, pull poses, settle the touching map, and
// only then call scripts. A step of zero or negative length does nothing, not even the sync.
void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
  auto& s = *state;
  if (fixedDeltaTime <= 0.0f) return;
  PhysicsWorldAccess::SyncStructure(s);
  PhysicsWorldAccess::PushTransforms(s, fixedDeltaTime, true);
  // Bullet writes feedback only for joints it solves, so a joint at rest would otherwise show an
  // old reading.
  for (auto& [j, rec] : s.joints)
    if (rec->feedback) *rec->feedback = btJointFeedback();

  // One internal step of exactly the fixed step: maxSubSteps 0 steps by the given time once.
  s.world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
  ++stepCount;

  // Joints: measure what they carried, project drifted connected bodies, note the breaks.
  std::vector<JointBreak> breaks;
  for (auto& [joint, rec] : s.joints) {
    if (!rec->constraint) continue;
    const Vector3 force = FromBt(rec->feedback->m_appliedForceBodyA);
    const Vector3 torque = FromBt(rec->feedback->m_appliedTorqueBodyA);
    joint->currentForce = force;
    joint->currentTorque = torque;
    const float f = force.Magnitude();
    // Either limit alone breaks the joint. A breaking joint skips the projection below.
    if (f > joint->BreakForce() || torque.Magnitude() > joint->BreakTorque()) {
      breaks.push_back({joint, f});
      continue;
    }
    if (joint->ProjectionMode() == JointProjectionMode::PositionAndRotation && rec->bodyB &&
        !rec->bodyB->isStaticOrKinematicObject() && joint->XMotion() == ConfigurableJointMotion::Locked &&
        joint->YMotion() == ConfigurableJointMotion::Locked &&
        joint->ZMotion() == ConfigurableJointMotion::Locked) {
      // Both anchors in world space. On a fully locked joint they should coincide, so their
      // distance is the drift.
      const btVector3 wa =
          rec->bodyA->getCenterOfMassTransform() * rec->constraint->getFrameOffsetA().getOrigin();
      const btVector3 wb =
          rec->bodyB->getCenterOfMassTransform() * rec->constraint->getFrameOffsetB().getOrigin();
      if ((wa - wb).length() > joint->ProjectionDistance()) {
        btTransform moved = rec->bodyB->getWorldTransform();
        // Moves only the connected body, and only its position. With wa at (1, 0, 0) and wb at
        // (1.5, 0, 0), it shifts by -0.5 along x.
        moved.setOrigin(moved.getOrigin() + (wa - wb));
        rec->bodyB->setWorldTransform(moved);
        // The interpolation pose is set too, so that it does not still hold the place before the
        // shift.
        rec->bodyB->setInterpolationWorldTransform(moved);
      }
    }
  }
  for (const JointBreak& b : breaks) {
    auto& rec = s.joints[b.joint];
    s.world.removeConstraint(rec->constraint.get());
    rec->constraint.reset();
    rec->bodyA = rec->bodyB = nullptr;
    // Tells BuildJoint not to create the constraint again should the joint be marked dirty before
    // it is destroyed.
    b.joint->broken = true;
  }

  // Poses go back before the events, so callbacks see where objects ended up.
  PhysicsWorldAccess::PullTransforms(s);

  std::unordered_map<uint64_t, PairContact> now;
  CollectContacts(s, now);
  std::vector<PendingEvent> events;
  // A pair already in the touching map is a stay, a new one an enter. Those found only in the old
  // map become exits in the loop after this.
  for (auto& [key, pair] : now) AddPairEvents(pair, s.touching.count(key) ? 1 : 0, events);
  for (auto& [key, pair] : s.touching)
    if (!now.count(key)) AddPairEvents(pair, 2, events);
  // Replaced before the callbacks, so that a collider unregistered by one of them ends its pairs
  // from this step and not from the one before.
  s.touching = std::move(now);

  // Callbacks run after the step; whatever they change (destroy, disable, teleport) applies to
  // the next step, and the records of this one are already settled.
  s.dispatching = true;
  for (const PendingEvent& ev : events) Deliver(ev);
  for (const JointBreak& b : breaks) {
    // A collision callback or an earlier break callback may already have destroyed the joint.
    if (b.joint->IsDestroyed()) continue;
    GameObject& go = b.joint->GetGameObject();
    go.ForEachComponent([&](Component& c) { c.OnJointBreak(b.force); });
    Destroy(b.joint);
  }
  s.dispatching = false;
}

// Gives null for a body with no world, no record or no place in the Bullet world. The record keeps
// ownership, so the pointer should not be held beyond a rebuild or removal of the body.
btRigidBody* GetBulletBody(Rigidbody& body) {
  PhysicsWorld* world = PhysicsWorldAccess::WorldOf(body);
  if (!world) return nullptr;
  auto& bodies = world->State().bodies;
  auto it = bodies.find(&body);
  return it != bodies.end() && it->second->inWorld ? it->second->rigid.get() : nullptr;
}

// Counts what Bullet holds now, so components registered since the last sync are not included yet.
int PhysicsWorld::CollisionObjectCount() const { return state->world.getNumCollisionObjects(); }

}  // namespace sv
