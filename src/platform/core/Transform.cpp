/*
 * Stores each pose relative to the parent and derives world values on demand, keeping each result
 * until something it depends on changes. One bit per value in `cached` tells whether the kept copy
 * is current. World-space setters convert into the parent's space, write the local field and then
 * invalidate, so code that changes a local field or the parent must do the same.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sv {

// Each value is worked out by the same formula as always, from the parent's (kept) values, so a kept
// value is bit for bit the one a fresh walk up the chain would give.
Vector3 Transform::Position() const {
  if (!(cached & kPosition)) {
    worldPosition = parent ? parent->TransformPoint(localPosition) : localPosition;
    cached |= kPosition;
  }
  return worldPosition;
}

void Transform::SetPosition(Vector3 p) {
  // The position is stored in the parent's space, so the object follows when the parent moves
  // later.
  localPosition = parent ? parent->InverseTransformPoint(p) : p;
  Invalidate();
}

Quaternion Transform::Rotation() const {
  if (!(cached & kRotation)) {
    worldRotation = parent ? parent->Rotation() * localRotation : localRotation;
    cached |= kRotation;
  }
  return worldRotation;
}

void Transform::SetRotation(Quaternion q) {
  // Normalizing keeps rounding errors from building up over many small rotations.
  localRotation = (parent ? Quaternion::Inverse(parent->Rotation()) * q : q).Normalized();
  Invalidate();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::LossyScale() const {
  if (!(cached & kLossyScale)) {
    lossyScale = parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
    cached |= kLossyScale;
  }
  return lossyScale;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  if (!(cached & kMatrix)) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    localToWorld = parent ? parent->LocalToWorldMatrix() * local : local;
    cached |= kMatrix;
  }
  return localToWorld;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
  if (!(cached & kInverse)) {
    // The inverse has its own bit, so it is computed only when somebody asks for it.
    worldToLocal = LocalToWorldMatrix().Inverse();
    cached |= kInverse;
  }
  return worldToLocal;
}

// World values of all descendants derive from this one, so theirs must be dropped as well.
void Transform::InvalidateSubtree() {
  cached = 0;
  for (Transform* child : children) child->Invalidate();
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  const Quaternion r = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    localRotation = (localRotation * r).Normalized();
    Invalidate();
  } else {
    const Quaternion world = Rotation();
    // The bracket turns the world-space rotation into a local one; multiplied out, the result is r
    // * world, a turn about the world axes.
    SetRotation(world * (Quaternion::Inverse(world) * r * world));
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion r = Quaternion::AngleAxis(degrees, axis);
  // Turns the offset from the point, then the object itself by the same rotation. Half a turn
  // about the y axis through the origin takes (1, 0, 0) to (-1, 0, 0).
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  const Vector3 dir = worldPosition - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  // Accepting a descendant as parent would close a loop, and walks up the chain such as Root would
  // never end.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("transform: cannot parent \"" + GetGameObject().Name() + "\" under its own descendant");
    return;
  }
  // Read before the parent changes, since afterwards the getters would answer for the new place in
  // the hierarchy.
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  if (parent) std::erase(parent->children, this);
  parent = newParent;
  if (parent) parent->children.push_back(this);
  Invalidate();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent ? parent->LossyScale() : Vector3::one();
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    // A world scale of 2 under a parent scale of 4 becomes a local scale of 0.5. On an axis where
    // the parent's scale is 0 the world value is taken over unchanged.
    localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    Invalidate();
  }
  // The new parent may be active where the old one was not, or the reverse.
  GetGameObject().RefreshHierarchyActivation();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children) {
    if (child->GetGameObject().Name() != head || child->GetGameObject().IsDestroyed()) continue;
    if (slash == std::string_view::npos) return child;
    // A child that matches the first name but lacks the rest does not end the search; with two
    // children named "Menu", "Menu/Play" is found even if only the second has "Play".
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return t;
}

// The walk starts at the transform itself, so it counts as its own child.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  // A root has no sibling list here, so it reports 0.
  if (!parent) return 0;
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

}  // namespace sv
