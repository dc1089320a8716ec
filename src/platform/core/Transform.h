#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. World values are derived
// from the parent chain on demand, so moving a parent moves its children with it; each is kept once
// worked out until this transform or one above it changes, so reading them every frame walks no chain.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

enum class Space { World, Self };

/// The physics' hook on a transform, so it hears of moves instead of looking for them: told when the
/// transform's world pose or scale may have changed (it moved, a transform above it moved, or its parent
/// changed) and when its object's layer changed. Called from inside the setters, so a listener only
/// takes note; it never changes transforms. A transform has at most one.
class TransformListener {
 public:
  virtual void TransformChanged() = 0;
  virtual void LayerChanged() = 0;

 protected:
  ~TransformListener() = default;
};

class Transform final : public Component {
 public:
  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 p) {
    localPosition = p;
    Invalidate();
  }
  Quaternion LocalRotation() const { return localRotation; }
  void SetLocalRotation(Quaternion q) {
    localRotation = q.Normalized();
    Invalidate();
  }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 s) {
    localScale = s;
    Invalidate();
  }
  Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 euler) {
    localRotation = Quaternion::Euler(euler);
    Invalidate();
  }

  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
  /// Product of the scales up the chain (exact without rotated non-uniform parents).
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::forward(); }
  Vector3 Right() const { return Rotation() * Vector3::right(); }
  Vector3 Up() const { return Rotation() * Vector3::up(); }

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  /// Local point → world point (position, rotation and scale).
  Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
  /// Local direction → world direction (rotation only; length kept).
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  /// Local vector → world vector (rotation and scale).
  Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  Vector3 InverseTransformVector(Vector3 v) const { return WorldToLocalMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

  Transform* Parent() const { return parent; }
  /// Re-parents (null: to the scene root). With `worldPositionStays` the world pose is kept and
  /// the local values change; without it the local values are kept. A parent that is this
  /// transform or one of its descendants is refused.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  /// A child by name, or a path of names separated by '/'; null when absent.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;

  /// The listener told of this transform's changes (null: none). Engine code only.
  TransformListener* Listener() const { return listener; }
  void SetListener(TransformListener* value) { listener = value; }
  /// Tells the listener that the object's layer changed (GameObject::SetLayer calls it).
  void NotifyLayerChanged() const {
    if (listener) listener->LayerChanged();
  }

 private:
  friend class GameObject;
  friend class Scene;

  // The world values kept since the last change; a bit per value.
  enum Cached : uint8_t {
    kMatrix = 1,
    kInverse = 2,
    kPosition = 4,
    kRotation = 8,
    kLossyScale = 16,
  };
  /// Forgets the world values of this transform and everything below it. Cheap when nothing is kept:
  /// working out a value keeps one above it first, so a transform that keeps nothing has nothing kept
  /// below it either.
  void Invalidate() {
    if (cached != 0) InvalidateSubtree();
    // A transform below that was read since its last change has kept values, so the walk above reaches
    // every listener that has not been told yet.
    if (listener) listener->TransformChanged();
  }
  void InvalidateSubtree();

  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::one();
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  TransformListener* listener = nullptr;

  mutable uint8_t cached = 0;
  mutable Matrix4x4 localToWorld;
  mutable Matrix4x4 worldToLocal;
  mutable Vector3 worldPosition;
  mutable Quaternion worldRotation;
  mutable Vector3 lossyScale;
};

}  // namespace sv
