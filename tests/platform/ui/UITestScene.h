#pragma once
// A headless interface: a scene with a UI root (1280 x 720 design, same-size screen), an event
// system fed by a scripted pointer, and helpers to place widgets by their centre in root space.

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace sv::test {

struct UITestScene {
  Scene scene;
  GameObject* rootObject = scene.CreateGameObject("UIRoot");
  UIRoot* root = rootObject->AddComponent<UIRoot>();
  UIEventSystem* events = rootObject->AddComponent<UIEventSystem>();
  ScriptedPointer& pointer = events->AddSource<ScriptedPointer>();

  /// A widget of type T on a new object under `parent` (the root when null), centred at `centre`.
  template <class T>
  T* Add(const std::string& name, Vector2 centre, float width, float height, GameObject* parent = nullptr) {
    GameObject* go = scene.CreateGameObject(name, &(parent ? parent : rootObject)->GetTransform());
    go->GetTransform().SetLocalPosition(Vector3(centre));
    T* w = go->template AddComponent<T>();
    w->SetSize(width, height);
    return w;
  }

  /// Root-space point → screen pixels (the pointer speaks pixels).
  Vector2 Px(Vector2 rootPoint) const { return root->RootToScreen(rootPoint); }

  void Frames(int count, float dt = 0.125f) {
    for (int i = 0; i < count; ++i) scene.Frame(dt);
  }
};

}  // namespace sv::test
