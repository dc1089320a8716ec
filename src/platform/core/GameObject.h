#pragma once
// A named object in the scene: tag, layer, an active flag, a Transform and its components.
// Active in the hierarchy only when it and every ancestor are active.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace sv {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  int Layer() const { return layer; }
  void SetLayer(int value) {
    if (layer == value) return;
    layer = value;
    transform->NotifyLayerChanged();
  }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  /// Activation runs Awake (first time) and OnEnable on the subtree; deactivation runs OnDisable
  /// and stops the subtree's routines.
  void SetActive(bool value);

  Transform& GetTransform() { return *transform; }
  const Transform& GetTransform() const { return *transform; }
  Scene& GetScene() const { return *scene; }

  /// Creates a component; on an active object it is awoken and enabled at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
  }
  /// Searches this object, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    auto visit = [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    };
    VisitSubtree(includeInactive, visit);
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    auto visit = [&](const GameObject& go) {
      for (T* t : go.GetComponents<T>()) out.push_back(t);
      return true;
    };
    VisitSubtree(includeInactive, visit);
    return out;
  }
  /// Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform; t; t = t->Parent())
      if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    return nullptr;
  }
  /// Every live component, in the order they were added (the Transform first).
  template <class F>
  void ForEachComponent(F&& f) {
    const size_t count = components.size();  // added during the walk: not visited
    for (size_t i = 0; i < count; ++i)
      if (!components[i]->IsDestroyed()) f(*components[i]);
  }

 private:
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  /// Recomputes activeInHierarchy for this subtree after a flag or parent change.
  void RefreshHierarchyActivation();
  /// Pre-order walk; `f` returns false to stop. Returns false once stopped.
  template <class F>
  bool VisitSubtree(bool includeInactive, F& f) const {
    if (!includeInactive && !activeInHierarchy) return true;
    if (!f(*this)) return false;
    for (const Transform* child : transform->children)
      if (!child->GetGameObject().VisitSubtree(includeInactive, f)) return false;
    return true;
  }

  template <class F>
  void ForEachComponentUnchecked(F&& f) {
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) f(*components[i]);
  }

  Scene* scene;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  Transform* transform = nullptr;
  std::vector<std::unique_ptr<Component>> components;
};

/// Destruction is deferred to the end of the frame; the whole subtree goes with an object.
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Destroys after `delaySeconds` of scaled time.
void Destroy(GameObject* object, float delaySeconds);

}  // namespace sv
