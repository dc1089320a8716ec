/*
 * Builds a scene object around its Transform, hands later components to the scene and turns
 * active-flag changes into scene activation. SetActive changes only the object's own flag; the
 * scene is called only when the combined state of flag and parent flips.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace sv {

GameObject::GameObject(Scene& owner, std::string objectName) : scene(&owner), name(std::move(objectName)) {
  // Goes into the list without Attach, so the scene gets no OnAttached for it.
  auto t = std::make_unique<Transform>();
  t->owner = this;
  transform = t.get();
  components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner = this;
  // Taken before the move, which leaves the pointer null.
  Component& c = *component;
  components.push_back(std::move(component));
  scene->OnAttached(c);
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  RefreshHierarchyActivation();
}

void GameObject::RefreshHierarchyActivation() {
  // Reads the parent's stored state, so an ancestor must be up to date before its children
  // refresh.
  const Transform* parent = transform->Parent();
  const bool now = activeSelf && (!parent || parent->GetGameObject().activeInHierarchy);
  if (now == activeInHierarchy) return;
  if (now) {
    scene->Activate(*this);
  } else {
    scene->Deactivate(*this);
  }
}

void Destroy(GameObject* object) {
  if (object) object->GetScene().Destroy(object);
}

void Destroy(Component* component) {
  if (component) component->GetScene().Destroy(component);
}

void Destroy(GameObject* object, float delaySeconds) {
  if (object) object->GetScene().Destroy(object, delaySeconds);
}

}  // namespace sv
