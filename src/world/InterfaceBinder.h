#pragma once
// Builds the interface from its content and binds it: every screen and overlay widget made into scene
// objects with their components (buttons, pedals, joystick, sliders, flashes, controller navigation),
// and each widget's roles collected, so the scene assembler can hand the managers the objects that
// fill their fields. The roles are declared in the layout file next to the widgets.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "world/WorldContent.h"

namespace sv {

class Scene;
class UIEventSystem;
class UIRoot;

class InterfaceBinder {
 public:
  /// Checks every widget's roles against the roles `content` declares: each role known, on the kind
  /// of widget it needs, and carried as often as it may be. "" or the one error line
  /// ("content: ui/screens.json: <place>: <what>").
  static std::string CheckRoles(const WorldContent& content);

  /// Builds the root, every screen (by type, inactive unless the layout shows it) and the overlays into
  /// `scene`. The root object is left inactive, so widgets wake once the managers exist.
  void Build(Scene& scene, const WorldContent& content);

  UIRoot* Root() const { return root; }
  UIEventSystem* Events() const { return events; }
  GameObject* RootObject() const { return rootObject; }
  /// Screen objects indexed by ScreenManager::ScreenType value.
  const std::vector<GameObject*>& Screens() const { return screens; }

  /// The first object carrying `role` (its component T), or null when none does.
  template <class T>
  T* One(std::string_view role) const {
    GameObject* go = OneObject(role);
    return go ? go->GetComponent<T>() : nullptr;
  }
  GameObject* OneObject(std::string_view role) const;
  /// Every object carrying `role`, in layout order.
  std::vector<Ref<GameObject>> All(std::string_view role) const;

 private:
  GameObject* BuildWidget(Scene& scene, const WidgetSpec& spec, Transform& parent,
                          class UIWidget* parentWidget);

  UIRoot* root = nullptr;
  UIEventSystem* events = nullptr;
  GameObject* rootObject = nullptr;
  std::vector<GameObject*> screens;
  std::map<std::string, std::vector<GameObject*>, std::less<>> bindings;
};

}  // namespace sv
