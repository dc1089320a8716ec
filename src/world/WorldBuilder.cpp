#include "world/WorldBuilder.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundManager.h"
#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "game/GameManagerLinks.h"
#include "game/IngameLabelManager.h"
#include "game/IngameMessageManager.h"
#include "game/MessagePopupManager.h"
#include "game/ScreenManager.h"
#include "game/ScreenOptionHighlightHandler.h"
#include "game/SensitivityBarHandler.h"
#include "game/SetTitleText.h"
#include "input/AccelerometerManager.h"
#include "input/ButtonMapFile.h"
#include "input/InputManager.h"
#include "input/TouchJoystick.h"
#include "input/VehicleAccelButtonHandler.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "player/CameraLinks.h"
#include "player/CameraManager.h"
#include "vehicles/PlayerVehicleBuilder.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleRoster.h"
#include "vehicles/WaterDetectionHandler.h"
#include "world/CityBuilder.h"
#include "maps/CityLayoutFile.h"
#include "world/GameLinks.h"
#include "world/TouchPointerSource.h"
#include "world/VehicleModel.h"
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
    {"VehicleManager.IngameSpeedometerLabel", Needs::Label, Count::AtMostOne},
    {"VehicleManager.IngameTotalDriveDistanceLabel", Needs::Label, Count::AtMostOne},
    {"VehicleManager.IngameSpeedometerInnerBar", Needs::Object, Count::AtMostOne},
    {"VehicleManager.SirenWidget", Needs::Object, Count::AtMostOne},
    {"VehicleManager.SpecialActionButton", Needs::Object, Count::AtMostOne},
    {"VehicleManager.RepairTrailerButton", Needs::Object, Count::AtMostOne},
    {"VehicleManager.UnlinkTrailerButton", Needs::Object, Count::AtMostOne},
    {"VehicleManager.RespawnCargoButton", Needs::Object, Count::AtMostOne},
    {"VehicleManager.TrailerControls", Needs::Object, Count::AtMostOne},
    {"VehicleManager.AngryComment", Needs::Object, Count::AtMostOne},
    {"CameraManager.UnderwaterUIOverlay", Needs::Object, Count::AtMostOne},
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
      // A slider shows its highlight on its thumb.
      if (!entry.ButtonSprite.Get())
        if (Transform* thumb = t->Find("Thumb"))
          entry.ButtonSprite = thumb->GetGameObject().GetComponent<UISprite>();
    }
    handler->Buttons.push_back(std::move(entry));
  }
}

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
  if (spec.button) {
    auto* button = go->AddComponent<ButtonHandler>();
    button->ButtonActionType = *ButtonHandler::ButtonTypeFromName(spec.button->action);
    button->ButtonEventType = *ButtonHandler::EventTypeFromName(spec.button->event);
    button->DoHapticFeedback = spec.button->haptic;
    button->DoAudioFeedback = spec.button->audio;
  }
  if (!spec.pedal.empty()) go->AddComponent<VehicleAccelButtonHandler>()->ButtonType = PedalType(spec.pedal);
  if (spec.sensitivity) go->AddComponent<SensitivityBarHandler>();
  for (const WidgetSpec& child : spec.children)
    BuildWidget(scene, child, go->GetTransform(), widget, bindings);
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
    if (Transform* knob = go->GetTransform().Find(spec.joystick->knob))
      joystick->JoystickObject = &knob->GetGameObject();
  }
  if (spec.navigation) AddNavigation(*go, *spec.navigation, ScreenManager::ScreenType::Unknown);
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
                  const Bindings& b, std::vector<ButtonMapping> buttonMap) {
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

  // Button clicks sound through the sound manager, once the scene has one.
  game->Links.PlayAudioFeedback = [](Vector3 position) {
    if (SoundManager::Instance)
      SoundManager::Instance->PlaySound(SoundManager::SoundList::AudioFeedback, position, 1.0f, 1.0f, false);
  };

  auto* input = managers.AddComponent<InputManager>();
  input->ButtonMap = std::move(buttonMap);
  InputManagerLinks links;
  links.IsAndroidTVBuild = [] { return GameManager::Instance && GameManager::Instance->IsAndroidTVBuild; };
  links.SetControllerUIMode = [] {
    if (GameManager::Instance) GameManager::Instance->SetControllerUIMode();
  };
  links.SetTouchUIMode = [] {
    if (GameManager::Instance) GameManager::Instance->SetTouchUIMode();
  };
  links.IsControlSelectShowing = [] {
    return ScreenManager::Instance &&
           ScreenManager::Instance->IsScreenActive(ScreenManager::ScreenType::ControlSelect);
  };
  links.ShowIngameScreen = [] {
    if (ScreenManager::Instance) ScreenManager::Instance->SetScreen(ScreenManager::ScreenType::Ingame, true);
  };
  links.ShowMessagePopup = [](std::string_view title, std::string_view body) {
    if (MessagePopupManager::Instance) MessagePopupManager::Instance->ShowMessage(title, body);
  };
  links.ShowSystemToast = [](std::string_view text) { SystemToast::Show(text); };
  links.ReportAnalyticsEvent = [](std::string_view name, std::string_view text) {
    Analytics::Event(name, {{"text", std::string(text)}});
  };
  input->SetLinks(std::move(links));

  auto* tilt = managers.AddComponent<AccelerometerManager>();
  tilt->WantsTiltSteering = [] {
    const GameManager* gm = GameManager::Instance;
    return gm && gm->SelectedControlMethod == GameManager::ControlMethods::Tilt && gm->IsInVehicleMode() &&
           ScreenManager::Instance && ScreenManager::Instance->IsIngame();
  };
  // The on-foot player, the tools and the menu model join once the player and the models are built here.
}

/// The 3D camera: far enough for the whole city, with the water check the underwater look reads. Its
/// small kinematic sphere meets only water, so it never pushes a vehicle.
GameObject* BuildMainCamera(Scene& scene) {
  GameObject* go = scene.CreateGameObject("Main Camera");
  go->SetTag("MainCamera");
  auto* camera = go->AddComponent<Camera>();
  camera->SetFarClipPlane(1500.0f);
  go->AddComponent<WaterDetectionHandler>();
  const int layer = Layers::NameToLayer("Ignore Raycast");
  const int water = Layers::NameToLayer("Water");
  go->SetLayer(layer);
  PhysicsWorld& physics = PhysicsWorld::For(scene);
  for (int other = 0; other < Layers::Count; ++other)
    if (other != water) physics.IgnoreLayerCollision(layer, other);
  auto* body = go->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  go->AddComponent<SphereCollider>()->SetRadius(0.2f);
  return go;
}

/// The sound table's sources; with no synth the table stays empty and every sound is a no-op.
SoundManager* BuildSoundManager(Scene& scene, const GameServices& services) {
  GameObject* go = scene.CreateGameObject("SoundManager");
  go->SetActive(false);
  auto* sound = go->AddComponent<SoundManager>();
  sound->MainAudioMixer = services.Mixer;
  if (services.Synth) sound->CreateSources(*services.Synth);
  return sound;
}

/// The vehicle manager with the roster's vehicles and its HUD widgets, and the camera manager; both
/// linked to the game manager (the camera's links go in before the vehicle manager's are set).
void WireDriving(Scene& scene, GameObject& managers, const std::vector<VehicleRosterEntry>& roster,
                 const GameServices& services, Camera& mainCamera, const Bindings& b, GameWorld& world) {
  auto* vehicles = managers.AddComponent<VehicleManager>();
  for (const VehicleRosterEntry& entry : roster) {
    VehicleData vehicle = BuildPlayerVehicle(scene, entry, services.Synth);
    BuildVehicleModel(*vehicle.Container, VehicleLookFor(entry));
    if (vehicle.TrailerContainer && entry.Trailer)
      BuildTrailerModel(*vehicle.TrailerContainer, *entry.Trailer, entry.WheelRadius,
                        Color(0.3f, 0.3f, 0.32f));
    vehicles->Vehicles.push_back(std::move(vehicle));
  }
  vehicles->IngameSpeedometerLabel = One<UILabel>(b, "VehicleManager.IngameSpeedometerLabel");
  vehicles->IngameTotalDriveDistanceLabel = One<UILabel>(b, "VehicleManager.IngameTotalDriveDistanceLabel");
  vehicles->IngameSpeedometerInnerBar = One<UIWidget>(b, "VehicleManager.IngameSpeedometerInnerBar");
  vehicles->SirenWidget = One<UIWidget>(b, "VehicleManager.SirenWidget");
  vehicles->SpecialActionButton = One<UISprite>(b, "VehicleManager.SpecialActionButton");
  vehicles->RepairTrailerButton = OneObject(b, "VehicleManager.RepairTrailerButton");
  vehicles->UnlinkTrailerButton = OneObject(b, "VehicleManager.UnlinkTrailerButton");
  vehicles->AngryComment = OneObject(b, "VehicleManager.AngryComment");

  // The trailer buttons call the vehicle manager directly; the button dispatch has no action for them.
  const Ref<VehicleManager> ref(vehicles);
  auto onClick = [&b, ref](std::string_view role, void (*action)(VehicleManager&)) {
    GameObject* button = OneObject(b, role);
    if (!button) return;
    UIEventListener::Get(*button).Clicked.Add([ref, action] {
      if (VehicleManager* m = ref.Get()) action(*m);
    });
  };
  onClick("VehicleManager.RepairTrailerButton", [](VehicleManager& m) { m.ResetTrailer(true, nullptr); });
  onClick("VehicleManager.UnlinkTrailerButton", [](VehicleManager& m) { m.UnlinkTrailer(); });
  onClick("VehicleManager.SpecialActionButton", [](VehicleManager& m) { m.ToggleSpecialAction(); });
  onClick("VehicleManager.RespawnCargoButton", [](VehicleManager& m) { m.RespawnTrailerItems(nullptr); });

  auto* camera = managers.AddComponent<CameraManager>();
  camera->MainCamera = &mainCamera;
  camera->UnderwaterUIOverlay = OneObject(b, "CameraManager.UnderwaterUIOverlay");
  GameObject* sky = scene.CreateGameObject("Skybox");
  camera->SkyboxTransform = &sky->GetTransform();

  GameManager* game = managers.GetComponent<GameManager>();
  VehicleManagerLinks vehicleLinks;
  LinkCamera(*camera, game->Links, vehicleLinks);
  LinkCameraCalls(*camera, game->Links);
  vehicles->SetLinks(std::move(vehicleLinks));
  LinkVehicles(*vehicles, game->Links, OneObject(b, "VehicleManager.TrailerControls"));

  world.Vehicles = vehicles;
  world.Camera = camera;
}

/// Reads a content file whole; false (with `error` set) when it cannot be opened.
bool ReadContentFile(const std::filesystem::path& contentDir, const char* name, std::string& text,
                     std::string& error) {
  std::ifstream in(contentDir / name, std::ios::binary);
  if (!in) {
    error = std::string(name) + ": cannot open " + (contentDir / name).string();
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

}  // namespace

std::filesystem::path DefaultContentDirectory() { return SV_CONTENT_DIR; }

std::optional<GameWorld> BuildGame(Scene& scene, const std::filesystem::path& contentDir,
                                   const GameServices& services) {
  std::string error;
  std::optional<WorldContent> content = WorldContent::Load(contentDir, error);
  if (content && !RoleCheck().Run(*content, error)) content.reset();
  // Read here rather than through the loaders' file functions so the one error line names the file.
  ButtonMapLoad buttonMap;
  VehicleRosterLoad roster;
  std::string text;
  if (content) {
    if (ReadContentFile(contentDir, "ButtonMap.json", text, buttonMap.Error))
      buttonMap = ParseButtonMap(text, "ButtonMap.json");
    if (!buttonMap.Ok()) {
      error = "content: " + buttonMap.Error;
      content.reset();
    }
  }
  if (content) {
    if (ReadContentFile(contentDir, "vehicles.json", text, roster.Error))
      roster = ParseVehicleRoster(text, "vehicles.json");
    // The game never starts without the ambulance every player begins with.
    if (roster.Ok() && roster.Vehicles.empty()) roster.Error = "vehicles.json: /vehicles: no vehicle";
    if (!roster.Ok()) {
      error = "content: " + roster.Error;
      content.reset();
    }
  }
  // Each map's town, read and checked with the rest so a bad file stops the game before anything is built.
  std::vector<CityLayout> cities;
  if (content) {
    for (const MapSpec& spec : content->maps) {
      const std::string file = "maps/" + spec.name + ".city.json";
      CityLayoutLoad city;
      if (ReadContentFile(contentDir, file.c_str(), text, city.Error)) city = ParseCityLayout(text, file);
      if (!city.Ok()) {
        error = "content: " + city.Error;
        content.reset();
        break;
      }
      cities.push_back(std::move(*city.Layout));
    }
  }
  if (!content) {
    Log::Error(error + "; the game does not start");
    return std::nullopt;
  }

  GameWorld world;
  GameObject* rootObject = scene.CreateGameObject("UIRoot");
  world.Root = rootObject->AddComponent<UIRoot>();
  world.Root->SetDesignSize(content->designSize.x, content->designSize.y);
  world.Events = rootObject->AddComponent<UIEventSystem>();
  // The mouse and the fingers of the platform drive the widgets.
  world.Events->AddSource<TouchPointerSource>();
  // Widgets wake once everything they refer to (knobs, entries, managers) exists.
  rootObject->SetActive(false);

  Bindings bindings;
  std::vector<GameObject*> screens;
  for (const ScreenSpec& spec : content->screens) {
    GameObject* screen = scene.CreateGameObject(spec.name, &rootObject->GetTransform());
    auto* panel = screen->AddComponent<UIPanel>();
    panel->SetAnchors(nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
    panel->SetDepth(spec.screen * 10);  // later screens (pause, back screen) lie over earlier ones
    for (const WidgetSpec& w : spec.widgets) BuildWidget(scene, w, screen->GetTransform(), panel, bindings);
    if (spec.navigation)
      AddNavigation(*screen, *spec.navigation, static_cast<ScreenManager::ScreenType>(spec.screen));
    screen->SetActive(spec.active);
    screens.push_back(screen);
  }
  for (const WidgetSpec& w : content->overlays)
    BuildWidget(scene, w, rootObject->GetTransform(), nullptr, bindings);

  std::vector<GameObject*> maps;
  std::vector<Transform*> spawns;
  PhysicsWorld::For(scene);  // the town's and the vehicles' colliders need a world to live in
  for (size_t i = 0; i < content->maps.size(); ++i) {
    const MapSpec& spec = content->maps[i];
    GameObject* map = scene.CreateGameObject(spec.name);
    BuildCity(scene, cities[i], &map->GetTransform());
    GameObject* spawn = scene.CreateGameObject("SpawnPoint", &map->GetTransform());
    spawn->GetTransform().SetLocalPosition(spec.spawnPosition);
    spawn->GetTransform().SetLocalEulerAngles(spec.spawnEulerAngles);
    map->SetActive(false);  // SetMap chooses the one in use
    maps.push_back(map);
    spawns.push_back(&spawn->GetTransform());
  }

  world.Sound = BuildSoundManager(scene, services);
  world.MainCamera = BuildMainCamera(scene);

  // The managers are wired while inactive so that their Awake sees every reference.
  world.Managers = scene.CreateGameObject("GameManagers");
  world.Managers->SetActive(false);
  WireManagers(*world.Managers, screens, *world.Root, maps, spawns, bindings, std::move(buttonMap.Map));
  world.Managers->GetComponent<GameManager>()->MainAudioMixer = services.Mixer;
  WireDriving(scene, *world.Managers, roster.Vehicles, services, *world.MainCamera->GetComponent<Camera>(),
              bindings, world);
  world.Sound->GetGameObject().SetActive(true);
  world.Managers->SetActive(true);
  rootObject->SetActive(true);
  world.Input = world.Managers->GetComponent<InputManager>();

  // A system message on a desktop appears where the game's own toasts do, over any screen.
  SystemToast::SetPresenter([](std::string_view text) {
    if (IngameMessageManager::Instance) IngameMessageManager::Instance->ShowMessage(text);
  });
  return world;
}

}  // namespace sv
