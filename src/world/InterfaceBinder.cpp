/*
 * Turns the parsed layout into a tree of UI objects and records which objects carry which role, so
 * other code finds widgets by role instead of by path. CheckRoles needs no scene and belongs
 * before Build, which does not check the roles again. Build makes the root, the screens and then
 * the overlays; BuildWidget descends through the children and fills `bindings`, which OneObject
 * and All read afterwards. The root is left inactive, so the caller can finish its wiring before
 * any widget wakes.
 */
#include "world/InterfaceBinder.h"

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "game/ButtonHandler.h"
#include "game/ScreenOptionHighlightHandler.h"
#include "game/SensitivityBarHandler.h"
#include "houseads/HouseAdTile.h"
#include "houseads/IAS_Handler.h"
#include "input/TouchJoystick.h"
#include "input/VehicleAccelButtonHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "screens/ScreenManager.h"
#include "screens/SetTitleText.h"
#include "world/TouchPointerSource.h"

namespace sv {
namespace {

// `place` is a path within the layout, such as a widget's place followed by ".roles[1]", so the
// message points at the faulty entry.
std::string LayoutError(const std::string& place, const std::string& what) {
  return std::string("content: ") + WorldContent::LayoutFile + ": " + place + ": " + what;
}

/// Walks every widget's roles; the first fault is kept.
class RoleCheck {
 public:
  // Keeps a reference, so the content must outlive the check. An object serves for one Run, since
  // the places and the error found are not reset.
  explicit RoleCheck(const WorldContent& content) : content(content) {}

  std::string Run() {
    for (const ScreenSpec& screen : content.screens)
      for (const WidgetSpec& w : screen.widgets) Visit(w);
    for (const WidgetSpec& w : content.overlays) Visit(w);
    // A missing role can be reported only after all screens and overlays have been visited. Only
    // ExactlyOne roles must be present; the others may go without a widget.
    for (const auto& [name, role] : content.roles)
      if (error.empty() && role.count == RoleSpec::Count::ExactlyOne && !firstPlace.contains(name))
        error = LayoutError("roles", "no widget has the role \"" + name + "\"");
    return error;
  }

 private:
  // Checks a widget's own roles before its children, so the fault kept is the first one in layout
  // order.
  void Visit(const WidgetSpec& w) {
    // The test of `error` also ends the loop after a duplicate role, which sets the error without
    // returning.
    for (size_t i = 0; i < w.roles.size() && error.empty(); ++i) {
      const std::string place = w.place + ".roles[" + std::to_string(i) + "]";
      const std::string& name = w.roles[i];
      const auto declared = content.roles.find(name);
      if (declared == content.roles.end()) {
        error = LayoutError(place, "unknown role \"" + name + "\"");
        return;
      }
      const RoleSpec& role = declared->second;
      const char* wrong = nullptr;
      if (role.needs == RoleSpec::Needs::Panel && w.type != WidgetSpec::Type::Panel) wrong = "needs a panel";
      if (role.needs == RoleSpec::Needs::Label && w.type != WidgetSpec::Type::Label) wrong = "needs a label";
      // Flash asks for a flash colour and accepts any widget type, while the two needs above ask
      // for a type.
      if (role.needs == RoleSpec::Needs::Flash && !w.flashColor) wrong = "needs a widget with a \"flash\"";
      if (wrong) {
        error = LayoutError(place, "the role \"" + name + "\" " + wrong);
        return;
      }
      // emplace leaves an existing entry alone, so on a repeat `it` holds the first carrier and
      // the message can name both places. A role listed twice on one widget counts as a repeat
      // too; only roles with Count::Any may recur.
      auto [it, inserted] = firstPlace.emplace(name, w.place);
      if (!inserted && role.count != RoleSpec::Count::Any)
        error = LayoutError(place, "the role \"" + name + "\" is already taken by " + it->second);
    }
    for (const WidgetSpec& child : w.children)
      if (error.empty()) Visit(child);
  }

  const WorldContent& content;
  // Role name to the place of the first widget carrying it. It serves both the duplicate check and
  // the search for missing roles.
  std::map<std::string, std::string, std::less<>> firstPlace;
  std::string error;
};

struct HouseAdTileRole {
  IASAdSize size;
  int offset;
};

/// "HouseAds.Square0" .. "HouseAds.Square9" and "HouseAds.Tall0" ..: a tile of that size showing the ad
/// at that position, filling the widget carrying the role.
std::optional<HouseAdTileRole> HouseAdTileOf(std::string_view role) {
  for (auto [prefix, size] : {std::pair{std::string_view("HouseAds.Square"), IASAdSize::Square},
                              std::pair{std::string_view("HouseAds.Tall"), IASAdSize::Tall}}) {
    // Exactly one character may follow the prefix: "HouseAds.Tall3" gives Tall and 3, while
    // "HouseAds.Tall12" gives nothing. The cast is needed because isdigit is undefined for
    // negative char values.
    if (role.size() == prefix.size() + 1 && role.starts_with(prefix) &&
        std::isdigit(static_cast<unsigned char>(role.back())))
      return HouseAdTileRole{size, role.back() - '0'};
  }
  return std::nullopt;
}

// A name not listed here becomes the accelerator. BuildWidget skips empty names, so a widget
// without a pedal never gets here.
VehicleAccelButtonHandler::Type PedalType(std::string_view name) {
  using Type = VehicleAccelButtonHandler::Type;
  if (name == "Break") return Type::Break;
  if (name == "LeftTurn") return Type::LeftTurn;
  if (name == "RightTurn") return Type::RightTurn;
  if (name == "LeanForward") return Type::LeanForward;
  if (name == "LeanBackward") return Type::LeanBackward;
  return Type::Accelerator;
}

/// The highlight handler of a screen or of the dialog; entries are paths below `owner` (checked at load).
void AddNavigation(GameObject& owner, const NavigationSpec& nav, ScreenManager::ScreenType screen) {
  // Paths and components are looked up at once, so this must run after the owner's children are
  // complete. Both callers add navigation after building the widgets below.
  auto* handler = owner.AddComponent<ScreenOptionHighlightHandler>();
  handler->StartingSelection = nav.start;
  handler->IsPopupMessage = nav.dialog;
  handler->ScreenType = screen;
  for (const std::string& path : nav.entries) {
    ScreenButtons entry;
    if (Transform* t = owner.GetTransform().Find(path)) {
      GameObject& target = t->GetGameObject();
      entry.ButtonSprite = target.GetComponent<UISprite>();
      entry.ButtonEvent = target.GetComponent<ButtonHandler>();
      entry.IsTurnSensitivity = target.GetComponent<SensitivityBarHandler>() != nullptr;
      // A house-ad tile is confirmed through its handler: the click report and the store page.
      if (IAS_Handler* tile = target.GetComponentInChildren<IAS_Handler>(true)) {
        entry.IASTexture = tile->texture;
        // The handler stores this call for later, when the tile may be gone, so it holds a Ref and
        // checks it on each confirm.
        entry.IASHandler = [handler = Ref<IAS_Handler>(tile)] {
          if (IAS_Handler* h = handler.Get()) h->OnControllerSelect();
        };
      }
      // A slider shows its highlight on its thumb.
      if (!entry.ButtonSprite.Get())
        if (Transform* thumb = t->Find("Thumb"))
          entry.ButtonSprite = thumb->GetGameObject().GetComponent<UISprite>();
    }
    // An entry is added even when its path finds nothing, which keeps the positions in Buttons
    // equal to those in nav.entries.
    handler->Buttons.push_back(std::move(entry));
  }
}

}  // namespace

std::string InterfaceBinder::CheckRoles(const WorldContent& content) { return RoleCheck(content).Run(); }

// `parent` is the transform the object hangs under, `parentWidget` the widget its anchors refer
// to, null for overlays. The steps are ordered: the widget itself, its roles and handlers, its
// children, then the parts that look children up by name, and last the active state.
GameObject* InterfaceBinder::BuildWidget(Scene& scene, const WidgetSpec& spec, Transform& parent,
                                         UIWidget* parentWidget) {
  GameObject* go = scene.CreateGameObject(spec.name, &parent);
  go->GetTransform().SetLocalPosition(Vector3(spec.position.x, spec.position.y, 0.0f));
  UIWidget* widget = nullptr;
  // Each case must set `widget`, since the lines after the switch use it without a null check. A
  // new type needs a case here.
  switch (spec.type) {
    case WidgetSpec::Type::Widget: widget = go->AddComponent<UIWidget>(); break;
    case WidgetSpec::Type::Panel: widget = go->AddComponent<UIPanel>(); break;
    case WidgetSpec::Type::Label: {
      auto* label = go->AddComponent<UILabel>();
      label->SetFontSize(spec.fontSize);
      label->SetText(spec.text);
      widget = label;
      break;
    }
    case WidgetSpec::Type::Sprite: {
      auto* sprite = go->AddComponent<UISprite>();
      sprite->SetAtlasName(spec.atlas);
      if (!spec.sprite.empty()) sprite->SetSpriteName(spec.sprite);
      widget = sprite;
      break;
    }
    case WidgetSpec::Type::Slider: widget = go->AddComponent<UISlider>(); break;
  }
  widget->SetSize(spec.size.x, spec.size.y);
  widget->SetDepth(spec.depth);
  widget->SetColor(spec.color);
  widget->SetInteractive(spec.interactive);
  if (spec.anchors) {
    const auto& a = *spec.anchors;
    const UIWidget::Side sides[] = {UIWidget::Side::Left, UIWidget::Side::Bottom, UIWidget::Side::Right,
                                    UIWidget::Side::Top};
    // The anchors and their offsets are both stored in the order left, bottom, right, top;
    // changing `sides` alone would move widgets to the wrong edges.
    for (size_t i = 0; i < 4; ++i) widget->SetAnchor(sides[i], parentWidget, a[i], spec.anchorOffsets[i]);
  }
  if (spec.flashColor) {
    auto* flash = go->AddComponent<TweenColor>();
    // The tween starts from the widget's own colour, so each swing of the ping-pong comes back to
    // it.
    flash->from = spec.color;
    flash->to = *spec.flashColor;
    flash->SetDuration(spec.flashDuration);
    flash->SetStyle(UITweener::Style::PingPong);
    flash->SetEnabled(false);  // hints flash only when asked to
  }
  for (const std::string& role : spec.roles) {
    // Objects are recorded parent before child and in layout order, which decides the one
    // OneObject returns when several carry a role.
    bindings[role].push_back(go);
    if (role == "SetTitleText") go->AddComponent<SetTitleText>();
    // The tile becomes a child object now, before any navigation is added, so AddNavigation can
    // find its IAS_Handler below this widget.
    if (const auto tile = HouseAdTileOf(role))
      CreateHouseAdTile(go->GetTransform(), "AdTile", tile->size, tile->offset, spec.size.x, spec.size.y);
  }
  if (spec.button) {
    auto* button = go->AddComponent<ButtonHandler>();
    // Both names must be known to ButtonHandler, because the optionals are dereferenced without a
    // test.
    button->ButtonActionType = *ButtonHandler::ButtonTypeFromName(spec.button->action);
    button->ButtonEventType = *ButtonHandler::EventTypeFromName(spec.button->event);
    button->DoHapticFeedback = spec.button->haptic;
    button->DoAudioFeedback = spec.button->audio;
  }
  if (!spec.pedal.empty()) go->AddComponent<VehicleAccelButtonHandler>()->ButtonType = PedalType(spec.pedal);
  if (spec.sensitivity) go->AddComponent<SensitivityBarHandler>();
  // Children come before the slider, joystick and navigation steps below, which would find nothing
  // otherwise. They get this widget as their anchor target.
  for (const WidgetSpec& child : spec.children) BuildWidget(scene, child, go->GetTransform(), widget);
  if (auto* slider = go->GetComponent<UISlider>()) {
    // A slider shows its value through children of these names, when it has them.
    if (Transform* fill = go->GetTransform().Find("Fill"))
      slider->SetForeground(fill->GetGameObject().GetComponent<UIWidget>());
    if (Transform* thumb = go->GetTransform().Find("Thumb"))
      slider->SetThumb(thumb->GetGameObject().GetComponent<UIWidget>());
  }
  if (spec.joystick) {
    auto* joystick = go->AddComponent<TouchJoystick>();
    joystick->MoveDistance = spec.joystick->radius;
    // A knob path that finds nothing leaves JoystickObject at its default.
    if (Transform* knob = go->GetTransform().Find(spec.joystick->knob))
      joystick->JoystickObject = &knob->GetGameObject();
  }
  // Navigation on a widget, as for the dialog, belongs to no single screen, hence Unknown.
  if (spec.navigation) AddNavigation(*go, *spec.navigation, ScreenManager::ScreenType::Unknown);
  go->SetActive(spec.active);
  return go;
}

// Appends to the screens and bindings without clearing them, so a second call would mix two trees.
void InterfaceBinder::Build(Scene& scene, const WorldContent& content) {
  rootObject = scene.CreateGameObject("UIRoot");
  root = rootObject->AddComponent<UIRoot>();
  root->SetDesignSize(content.designSize.x, content.designSize.y);
  events = rootObject->AddComponent<UIEventSystem>();
  // The mouse and the fingers of the platform drive the widgets.
  events->AddSource<TouchPointerSource>();
  // Widgets wake once everything they refer to (knobs, entries, managers) exists.
  rootObject->SetActive(false);
  // Indexing creates an empty list for each declared role. That lets the lookups tell a declared
  // role without a widget, which gives a quiet null or empty list, from an undeclared one, which
  // logs a warning.
  for (const auto& [name, role] : content.roles) bindings[name];
  for (const ScreenSpec& spec : content.screens) {
    GameObject* screen = scene.CreateGameObject(spec.name, &rootObject->GetTransform());
    auto* panel = screen->AddComponent<UIPanel>();
    panel->SetAnchors(nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
    // Screen 3 gets depth 30 and screen 4 gets 40, a step of ten between neighbours.
    panel->SetDepth(spec.screen * 10);  // later screens (pause, back screen) lie over earlier ones
    for (const WidgetSpec& w : spec.widgets) BuildWidget(scene, w, screen->GetTransform(), panel);
    if (spec.navigation)
      AddNavigation(*screen, *spec.navigation, static_cast<ScreenManager::ScreenType>(spec.screen));
    screen->SetActive(spec.active);
    screens.push_back(screen);
  }
  // Overlays hang directly under the root, beside the screens, so hiding a screen does not hide
  // them.
  for (const WidgetSpec& w : content.overlays) BuildWidget(scene, w, rootObject->GetTransform(), nullptr);
}

// Null can mean an undeclared role or one without a widget, so callers must test the result. With
// several carriers the first one built is returned.
GameObject* InterfaceBinder::OneObject(std::string_view role) const {
  auto it = bindings.find(role);
  if (it == bindings.end()) {
    Log::Warning("world: the layout declares no role \"" + std::string(role) + "\"");
    return nullptr;
  }
  return it->second.empty() ? nullptr : it->second.front();
}

std::vector<Ref<GameObject>> InterfaceBinder::All(std::string_view role) const {
  std::vector<Ref<GameObject>> out;
  auto it = bindings.find(role);
  if (it == bindings.end()) {
    Log::Warning("world: the layout declares no role \"" + std::string(role) + "\"");
    return out;
  }
  // Hands out Refs rather than raw pointers, so a caller that keeps the list can tell when an
  // object is gone.
  for (GameObject* go : it->second) out.emplace_back(go);
  return out;
}

}  // namespace sv
