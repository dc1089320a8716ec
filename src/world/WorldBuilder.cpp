#include "world/WorldBuilder.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameManager.h"
#include "game/IngameLabelManager.h"
#include "game/IngameMessageManager.h"
#include "game/MessagePopupManager.h"
#include "game/ScreenManager.h"
#include "game/SetTitleText.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "world/WorldContent.h"

#ifndef SV_CONTENT_DIR
#define SV_CONTENT_DIR "content"
#endif

namespace sv {
namespace {

// What a widget with a role must be, and how many widgets may carry the role.
enum class Needs { Object, Panel, Label, Flash };
enum class Count { ExactlyOne, AtMostOne, Any };
struct Role {
  std::string_view name;
  Needs needs;
  Count count;
};

constexpr Role Roles[] = {
    {"ScreenManager.notchAdjustmentPanel", Needs::Panel, Count::ExactlyOne},
    {"IngameMessageManager.MessageContainer", Needs::Panel, Count::ExactlyOne},
    {"IngameMessageManager.MessageLabel", Needs::Label, Count::ExactlyOne},
    {"MessagePopupManager.Container", Needs::Object, Count::ExactlyOne},
    {"MessagePopupManager.TitleLabel", Needs::Label, Count::ExactlyOne},
    {"MessagePopupManager.BodyLabel", Needs::Label, Count::ExactlyOne},
    {"MessagePopupManager.YesContainer", Needs::Object, Count::ExactlyOne},
    {"MessagePopupManager.NoContainer", Needs::Object, Count::ExactlyOne},
    {"MessagePopupManager.OkContainer", Needs::Object, Count::ExactlyOne},
    {"MessagePopupManager.YesLabel", Needs::Label, Count::ExactlyOne},
    {"MessagePopupManager.NoLabel", Needs::Label, Count::ExactlyOne},
    {"MessagePopupManager.OkLabel", Needs::Label, Count::ExactlyOne},
    {"IngameLabelManager.SpeedLabel", Needs::Label, Count::AtMostOne},
    {"IngameLabelManager.SirenLabel", Needs::Label, Count::AtMostOne},
    {"GameManager.ButtonControlsContainer", Needs::Object, Count::AtMostOne},
    {"GameManager.TiltControlsContainer", Needs::Object, Count::AtMostOne},
    {"GameManager.ToolsPanel", Needs::Object, Count::AtMostOne},
    {"GameManager.swapMissionDebugButton", Needs::Object, Count::AtMostOne},
    {"GameManager.HandedModeLabel", Needs::Label, Count::AtMostOne},
    {"GameManager.BikeSelectFlash", Needs::Flash, Count::AtMostOne},
    {"GameManager.RespawnButtonFlash", Needs::Flash, Count::AtMostOne},
    {"GameManager.UnlinkTrailerButtonFlash", Needs::Flash, Count::AtMostOne},
    {"GameManager.RepairTrailerButtonFlash", Needs::Flash, Count::AtMostOne},
    {"GameManager.VehicleModeUI", Needs::Object, Count::Any},
    {"GameManager.WalkingModeUI", Needs::Object, Count::Any},
    {"GameManager.RightHandedObjects", Needs::Object, Count::Any},
    {"GameManager.LeftHandedObjects", Needs::Object, Count::Any},
    {"GameManager.ControllerInputDisableObjects", Needs::Object, Count::Any},
    {"GameManager.ControllerInputEnableObjects", Needs::Object, Count::Any},
    {"SetTitleText", Needs::Label, Count::Any},
};

const Role* FindRole(std::string_view name) {
  for (const Role& role : Roles)
    if (role.name == name) return &role;
  return nullptr;
}

std::string LayoutError(const std::string& place, const std::string& what) {
  return std::string("content: ") + WorldContent::LayoutFile + ": at " + place + ": " + what;
}

/// Checks every role of the layout before anything is built.
class RoleCheck {
 public:
  bool Run(const WorldContent& content, std::string& error) {
    for (const ScreenSpec& screen : content.screens)
      for (const WidgetSpec& w : screen.widgets)
        if (!Visit(w, error)) return false;
    for (const WidgetSpec& w : content.overlays)
      if (!Visit(w, error)) return false;
    for (const Role& role : Roles) {
      if (role.count == Count::ExactlyOne && !firstPlace.contains(role.name)) {
        error = LayoutError("/", "no widget has the role \"" + std::string(role.name) + "\"");
        return false;
      }
    }
    return true;
  }

 private:
  bool Visit(const WidgetSpec& w, std::string& error) {
    for (size_t i = 0; i < w.roles.size(); ++i) {
      const std::string place = w.place + "/roles/" + std::to_string(i);
      const Role* role = FindRole(w.roles[i]);
      if (!role) {
        error = LayoutError(place, "unknown role \"" + w.roles[i] + "\"");
        return false;
      }
      const char* wrong = nullptr;
      if (role->needs == Needs::Panel && w.type != WidgetSpec::Type::Panel) wrong = "needs a panel";
      if (role->needs == Needs::Label && w.type != WidgetSpec::Type::Label) wrong = "needs a label";
      if (role->needs == Needs::Flash && !w.flashColor) wrong = "needs a widget with a \"flash\"";
      if (wrong) {
        error = LayoutError(place, "the role \"" + w.roles[i] + "\" " + wrong);
        return false;
      }
      auto [it, inserted] = firstPlace.emplace(role->name, w.place);
      if (!inserted && role->count != Count::Any) {
        error = LayoutError(place, "the role \"" + w.roles[i] + "\" is already taken by " + it->second);
        return false;
      }
    }
    for (const WidgetSpec& child : w.children)
      if (!Visit(child, error)) return false;
    return true;
  }

  std::map<std::string_view, std::string> firstPlace;
};

/// The objects that carry each role, in layout order.
using Bindings = std::map<std::string, std::vector<GameObject*>, std::less<>>;

GameObject* BuildWidget(Scene& scene, const WidgetSpec& spec, Transform& parent, UIWidget* parentWidget,
                        Bindings& bindings) {
  GameObject* go = scene.CreateGameObject(spec.name, &parent);
  go->GetTransform().SetLocalPosition(Vector3(spec.position.x, spec.position.y, 0.0f));
  UIWidget* widget = nullptr;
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
  }
  widget->SetSize(spec.size.x, spec.size.y);
  widget->SetDepth(spec.depth);
  widget->SetColor(spec.color);
  widget->SetInteractive(spec.interactive);
  if (spec.anchors) {
    const auto& a = *spec.anchors;
    const UIWidget::Side sides[] = {UIWidget::Side::Left, UIWidget::Side::Bottom, UIWidget::Side::Right,
                                    UIWidget::Side::Top};
    for (size_t i = 0; i < 4; ++i) widget->SetAnchor(sides[i], parentWidget, a[i], spec.anchorOffsets[i]);
  }
  if (spec.flashColor) {
    auto* flash = go->AddComponent<TweenColor>();
    flash->from = spec.color;
    flash->to = *spec.flashColor;
    flash->SetDuration(spec.flashDuration);
    flash->SetStyle(UITweener::Style::PingPong);
    flash->SetEnabled(false);  // hints flash only when asked to
  }
  for (const std::string& role : spec.roles) {
    bindings[role].push_back(go);
    if (role == "SetTitleText") go->AddComponent<SetTitleText>();
  }
  for (const WidgetSpec& child : spec.children)
    BuildWidget(scene, child, go->GetTransform(), widget, bindings);
  go->SetActive(spec.active);
  return go;
}

template <class T>
T* One(const Bindings& bindings, std::string_view role) {
  auto it = bindings.find(role);
  if (it == bindings.end() || it->second.empty()) return nullptr;
  return it->second.front()->GetComponent<T>();
}
GameObject* OneObject(const Bindings& bindings, std::string_view role) {
  auto it = bindings.find(role);
  return it == bindings.end() || it->second.empty() ? nullptr : it->second.front();
}
std::vector<Ref<GameObject>> All(const Bindings& bindings, std::string_view role) {
  std::vector<Ref<GameObject>> out;
  if (auto it = bindings.find(role); it != bindings.end())
    for (GameObject* go : it->second) out.emplace_back(go);
  return out;
}

void WireManagers(GameObject& managers, const std::vector<GameObject*>& screens, UIRoot& root,
                  const std::vector<GameObject*>& maps, const std::vector<Transform*>& spawns,
                  const Bindings& b) {
  managers.AddComponent<SaveDataManager>();

  auto* screenManager = managers.AddComponent<ScreenManager>();
  for (GameObject* screen : screens) screenManager->ScreenObj.emplace_back(screen);
  screenManager->mainUIRoot = &root;
  screenManager->notchAdjustmentPanel = One<UIPanel>(b, "ScreenManager.notchAdjustmentPanel");

  auto* toasts = managers.AddComponent<IngameMessageManager>();
  toasts->MessageContainer = One<UIPanel>(b, "IngameMessageManager.MessageContainer");
  toasts->MessageLabel = One<UILabel>(b, "IngameMessageManager.MessageLabel");

  auto* popups = managers.AddComponent<MessagePopupManager>();
  popups->Container = OneObject(b, "MessagePopupManager.Container");
  popups->TitleLabel = One<UILabel>(b, "MessagePopupManager.TitleLabel");
  popups->BodyLabel = One<UILabel>(b, "MessagePopupManager.BodyLabel");
  popups->YesContainer = OneObject(b, "MessagePopupManager.YesContainer");
  popups->NoContainer = OneObject(b, "MessagePopupManager.NoContainer");
  popups->OkContainer = OneObject(b, "MessagePopupManager.OkContainer");
  popups->YesLabel = One<UILabel>(b, "MessagePopupManager.YesLabel");
  popups->NoLabel = One<UILabel>(b, "MessagePopupManager.NoLabel");
  popups->OkLabel = One<UILabel>(b, "MessagePopupManager.OkLabel");

  auto* labels = managers.AddComponent<IngameLabelManager>();
  labels->SpeedLabel = One<UILabel>(b, "IngameLabelManager.SpeedLabel");
  labels->SirenLabel = One<UILabel>(b, "IngameLabelManager.SirenLabel");

  auto* game = managers.AddComponent<GameManager>();
  game->ButtonControlsContainer = OneObject(b, "GameManager.ButtonControlsContainer");
  game->TiltControlsContainer = OneObject(b, "GameManager.TiltControlsContainer");
  game->ToolsPanel = OneObject(b, "GameManager.ToolsPanel");
  game->swapMissionDebugButton = OneObject(b, "GameManager.swapMissionDebugButton");
  game->HandedModeLabel = One<UILabel>(b, "GameManager.HandedModeLabel");
  game->BikeSelectFlash = One<UITweener>(b, "GameManager.BikeSelectFlash");
  game->RespawnButtonFlash = One<UITweener>(b, "GameManager.RespawnButtonFlash");
  game->UnlinkTrailerButtonFlash = One<UITweener>(b, "GameManager.UnlinkTrailerButtonFlash");
  game->RepairTrailerButtonFlash = One<UITweener>(b, "GameManager.RepairTrailerButtonFlash");
  game->VehicleModeUI = All(b, "GameManager.VehicleModeUI");
  game->WalkingModeUI = All(b, "GameManager.WalkingModeUI");
  game->RightHandedObjects = All(b, "GameManager.RightHandedObjects");
  game->LeftHandedObjects = All(b, "GameManager.LeftHandedObjects");
  game->ControllerInputDisableObjects = All(b, "GameManager.ControllerInputDisableObjects");
  game->ControllerInputEnableObjects = All(b, "GameManager.ControllerInputEnableObjects");
  for (GameObject* map : maps) game->MapObjects.emplace_back(map);
  for (Transform* spawn : spawns) game->SpawnPositions.emplace_back(spawn);
  // The mixer, the on-foot player, the tools and the menu model join once audio, the player and the
  // models are built here.
}

}  // namespace

std::filesystem::path DefaultContentDirectory() { return SV_CONTENT_DIR; }

std::optional<GameWorld> BuildGame(Scene& scene, const std::filesystem::path& contentDir) {
  std::string error;
  std::optional<WorldContent> content = WorldContent::Load(contentDir, error);
  if (content && !RoleCheck().Run(*content, error)) content.reset();
  if (!content) {
    Log::Error(error + "; the game does not start");
    return std::nullopt;
  }

  GameWorld world;
  GameObject* rootObject = scene.CreateGameObject("UIRoot");
  world.Root = rootObject->AddComponent<UIRoot>();
  world.Root->SetDesignSize(content->designSize.x, content->designSize.y);
  world.Events = rootObject->AddComponent<UIEventSystem>();

  Bindings bindings;
  std::vector<GameObject*> screens;
  for (const ScreenSpec& spec : content->screens) {
    GameObject* screen = scene.CreateGameObject(spec.name, &rootObject->GetTransform());
    auto* panel = screen->AddComponent<UIPanel>();
    panel->SetAnchors(nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
    panel->SetDepth(spec.screen * 10);  // later screens (pause, back screen) lie over earlier ones
    for (const WidgetSpec& w : spec.widgets) BuildWidget(scene, w, screen->GetTransform(), panel, bindings);
    screen->SetActive(spec.active);
    screens.push_back(screen);
  }
  for (const WidgetSpec& w : content->overlays)
    BuildWidget(scene, w, rootObject->GetTransform(), nullptr, bindings);

  std::vector<GameObject*> maps;
  std::vector<Transform*> spawns;
  for (const MapSpec& spec : content->maps) {
    GameObject* map = scene.CreateGameObject(spec.name);
    GameObject* spawn = scene.CreateGameObject("SpawnPoint", &map->GetTransform());
    spawn->GetTransform().SetLocalPosition(spec.spawnPosition);
    spawn->GetTransform().SetLocalEulerAngles(spec.spawnEulerAngles);
    map->SetActive(false);  // SetMap chooses the one in use
    maps.push_back(map);
    spawns.push_back(&spawn->GetTransform());
  }

  // The managers are wired while inactive so that their Awake sees every reference.
  world.Managers = scene.CreateGameObject("GameManagers");
  world.Managers->SetActive(false);
  WireManagers(*world.Managers, screens, *world.Root, maps, spawns, bindings);
  world.Managers->SetActive(true);
  return world;
}

}  // namespace sv
