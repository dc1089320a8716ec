#pragma once
// The enabled components of one kind in a scene, kept by the components themselves: each joins when
// it is enabled and leaves when it is disabled, so a walk over them every frame costs what is enabled,
// not everything the scene holds (a city of thousands of static objects). Kept in the order they joined.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace sv {

template <class T>
class EnabledRegistry final : public SceneSystem {
 public:
  /// The registry of `scene`, added on first use. Main thread only.
  static EnabledRegistry& For(Scene& scene) {
    if (EnabledRegistry* found = scene.GetSystem<EnabledRegistry>()) return *found;
    return scene.AddSystem<EnabledRegistry>();
  }
  /// The registry of `scene` if one was ever added, else null (nothing of the kind was ever enabled).
  static EnabledRegistry* Find(const Scene& scene) { return scene.GetSystem<EnabledRegistry>(); }
  /// The enabled items of `scene` (none when none was ever enabled), as Items().
  static const std::vector<T*>& ItemsOf(const Scene& scene) {
    static const std::vector<T*> none;
    EnabledRegistry* registry = Find(scene);
    return registry ? registry->Items() : none;
  }

  /// `item` joins at the end; joining twice changes nothing.
  void Add(T* item) {
    if (!item || index.count(item)) return;
    index.emplace(item, items.size());
    items.push_back(item);
  }
  /// `item` leaves; one that never joined is ignored. Constant time, so a map switched off all at once
  /// costs what it holds, not its square.
  void Remove(T* item) {
    auto it = index.find(item);
    if (it == index.end()) return;
    items[it->second] = nullptr;
    index.erase(it);
    ++holes;
  }
  bool Contains(const T* item) const { return index.count(item) != 0; }
  size_t Count() const { return index.size(); }

  /// The items, in the order they joined. Valid until the next Add or Remove: copy it to walk it while
  /// items may come and go.
  const std::vector<T*>& Items() {
    if (holes > 0) Compact();
    return items;
  }

 private:
  void Compact() {
    size_t kept = 0;
    for (T* item : items) {
      if (!item) continue;
      index[item] = kept;
      items[kept++] = item;
    }
    items.resize(kept);
    holes = 0;
  }

  std::vector<T*> items;  // null: left since the last compaction
  std::unordered_map<const T*, size_t> index;
  size_t holes = 0;
};

}  // namespace sv

namespace sv {

/// A behaviour that keeps itself in its scene's EnabledRegistry<T> while enabled (T is the class that
/// derives from it). A subclass overriding OnEnable or OnDisable calls these too.
template <class T>
class RegisteredBehaviour : public Behaviour {
 protected:
  void OnEnable() override { EnabledRegistry<T>::For(GetScene()).Add(static_cast<T*>(this)); }
  void OnDisable() override {
    if (auto* registry = EnabledRegistry<T>::Find(GetScene())) registry->Remove(static_cast<T*>(this));
  }
};

}  // namespace sv
