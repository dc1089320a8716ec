#pragma once
// Base of everything that lives in a scene, and Ref<T>, the reference that empties itself
// once its target has been destroyed.

#include <memory>

namespace sv {

class Object {
 public:
  struct Handle {
    Object* target;
  };

  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// True from the moment Destroy was called on this object (or an owner) until it is gone.
  bool IsDestroyed() const { return destroyPending; }
  /// Shared with every Ref to this object; its target is cleared when the object is freed.
  const std::shared_ptr<Handle>& GetHandle() const;

 private:
  friend class Scene;
  friend class GameObject;
  mutable std::shared_ptr<Handle> handle;  // made on first use: most objects are never referenced
  bool destroyPending = false;
  bool freed = false;  // OnDestroy delivered; memory goes with the owner's list
};

/// A non-owning reference. Reads as empty once the target is freed (at the end of the frame
/// in which it was destroyed), so it can be held across frames without dangling.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle(target ? target->GetHandle() : nullptr), ptr(target) {}

  T* Get() const { return handle && handle->target ? ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::shared_ptr<Object::Handle> handle;
  T* ptr = nullptr;
};

}  // namespace sv
