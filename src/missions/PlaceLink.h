#pragma once
// A job's reference to something in the scene, written in the job file as the stable name of a map
// place ("site/accident/3", "interior/2/door") and bound to the object the world built there when the
// map is assembled. Copies of a job share the bound objects.

#include <string>

#include "platform/core/Object.h"

namespace sv {

template <class T>
struct PlaceLink {
  /// The place's name; empty for no reference.
  std::string Place;
  /// The object at that place; empty until bound (or when the object is gone).
  Ref<T> Target;

  T* Get() const { return Target.Get(); }
  T* operator->() const { return Target.Get(); }
  explicit operator bool() const { return static_cast<bool>(Target); }
};

}  // namespace sv
