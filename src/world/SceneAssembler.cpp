/*
 * Builds the map roots and then the managers of the game, wired to the layout and to each other.
 * BuildMaps comes first, because AssembleManagers needs its roots and spawn points.
 * AssembleManagers creates the sound, the camera and one inactive object for the managers, and
 * records them in `world`, from which its later steps read: WireDriving sets the vehicles and the
 * camera manager that the drivers, the walker and the fire jobs then use. Activation comes last,
 * when the references are in place. The maps themselves stay inactive here.
 */
#include "world/SceneAssembler.h"

#include <utility>

#include "audio/SoundManager.h"
#include "game/GameManager.h"
#include "game/ProgressCheckpoint.h"
#include "game/SystemToastPanel.h"
#include "input/AccelerometerManager.h"
#include "input/InputManager.h"
#include "maps/MapAtlas.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITweener.h"
#include "player/CameraManager.h"
#include "screens/IngameLabelManager.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "vehicles/PlayerVehicleBuilder.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/WaterDetectionHandler.h"
#include "world/CityLoader.h"
#include "world/FireWiring.h"
#include "world/InterfaceBinder.h"
#include "world/OnFootAssembly.h"
#include "world/TrailerFittings.h"
#include "world/VehicleModel.h"
#include "world/VehicleSelectionScreen.h"

namespace sv {
namespace {

/// The save data, the screen stack, the toasts, the dialog and the HUD labels.
void WireScreens(GameObject& managers, const InterfaceBinder& b) {
  managers.AddComponent<SaveDataManager>();

  auto* screenManager = managers.AddComponent<ScreenManager>();
  // Keeps the order in which the binder lists the screens.
  for (GameObject* screen : b.Screens()) screenManager->ScreenObj.emplace_back(screen);
  screenManager->mainUIRoot = b.Root();
  screenManager->notchAdjustmentPanel = b.One<UIPanel>("ScreenManager.notchAdjustmentPanel");

  auto* toasts = managers.AddComponent<IngameMessageManager>();
  toasts->MessageContainer = b.One<UIPanel>("IngameMessageManager.MessageContainer");
  toasts->MessageLabel = b.One<UILabel>("IngameMessageManager.MessageLabel");

  auto* popups = managers.AddComponent<MessagePopupManager>();
  popups->Container = b.OneObject("MessagePopupManager.Container");
  popups->TitleLabel = b.One<UILabel>("MessagePopupManager.TitleLabel");
  popups->BodyLabel = b.One<UILabel>("MessagePopupManager.BodyLabel");
  popups->YesContainer = b.OneObject("MessagePopupManager.YesContainer");
  popups->NoContainer = b.OneObject("MessagePopupManager.NoContainer");
  popups->OkContainer = b.OneObject("MessagePopupManager.OkContainer");
  popups->YesLabel = b.One<UILabel>("MessagePopupManager.YesLabel");
  popups->NoLabel = b.One<UILabel>("MessagePopupManager.NoLabel");
  popups->OkLabel = b.One<UILabel>("MessagePopupManager.OkLabel");

  auto* labels = managers.AddComponent<IngameLabelManager>();
  labels->SpeedLabel = b.One<UILabel>("IngameLabelManager.SpeedLabel");
  labels->SirenLabel = b.One<UILabel>("IngameLabelManager.SirenLabel");
}

/// The game flow with its HUD layout, the tools panel and the maps.
GameManager* WireGameManager(GameObject& managers, const InterfaceBinder& b, const Maps& maps) {
  auto* game = managers.AddComponent<GameManager>();
  // The role strings say "GameManager." even for fields kept in `Hud` or `Hands`. They are keys
  // into the layout, so moving a field in the code does not change its key.
  game->Hud.ButtonControlsContainer = b.OneObject("GameManager.ButtonControlsContainer");
  game->Hud.TiltControlsContainer = b.OneObject("GameManager.TiltControlsContainer");
  game->Hands.ToolsPanel = b.OneObject("GameManager.ToolsPanel");
  game->Hud.swapMissionDebugButton = b.OneObject("GameManager.swapMissionDebugButton");
  game->Hud.HandedModeLabel = b.One<UILabel>("GameManager.HandedModeLabel");
  game->Hud.BikeSelectFlash = b.One<UITweener>("GameManager.BikeSelectFlash");
  game->Hud.RespawnButtonFlash = b.One<UITweener>("GameManager.RespawnButtonFlash");
  game->Hud.UnlinkTrailerButtonFlash = b.One<UITweener>("GameManager.UnlinkTrailerButtonFlash");
  game->Hud.RepairTrailerButtonFlash = b.One<UITweener>("GameManager.RepairTrailerButtonFlash");
  game->Hud.VehicleModeUI = b.All("GameManager.VehicleModeUI");
  game->Hud.WalkingModeUI = b.All("GameManager.WalkingModeUI");
  game->Hud.RightHandedObjects = b.All("GameManager.RightHandedObjects");
  game->Hud.LeftHandedObjects = b.All("GameManager.LeftHandedObjects");
  game->Hud.ControllerInputDisableObjects = b.All("GameManager.ControllerInputDisableObjects");
  game->Hud.ControllerInputEnableObjects = b.All("GameManager.ControllerInputEnableObjects");

  // BuildMaps adds one root and one spawn point per map, so the same index in both lists means the
  // same map.
  for (GameObject* map : maps.Roots) game->MapObjects.emplace_back(map);
  for (Transform* spawn : maps.Spawns) game->SpawnPositions.emplace_back(spawn);
  // The menu model joins once the models are built here.
  return game;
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
  // Switches off contact with each layer but water, its own included. The setting belongs to the
  // layer, so it holds for anything else in this scene that is put on "Ignore Raycast", not for
  // the camera alone.
  for (int other = 0; other < Layers::Count; ++other)
    if (other != water) physics.IgnoreLayerCollision(layer, other);
  // Kinematic and without gravity: the body goes where the camera is put and does not fall.
  auto* body = go->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  go->AddComponent<SphereCollider>()->SetRadius(0.2f);
  return go;
}

/// The sound table's sources; with no synth the table stays empty and every sound is a no-op.
SoundManager* BuildSoundManager(Scene& scene, const GameServices& services) {
  GameObject* go = scene.CreateGameObject("SoundManager");
  // Stays off until AssembleManagers switches it on, after the mixer and the sources are set.
  go->SetActive(false);
  auto* sound = go->AddComponent<SoundManager>();
  sound->MainAudioMixer = services.Mixer;
  if (services.Synth) sound->CreateSources(*services.Synth);
  return sound;
}

/// The vehicle manager with the roster's vehicles and its HUD widgets, and the camera manager. They and
/// the game manager hear each other's events from their first frame on.
void WireDriving(Scene& scene, GameObject& managers, const std::vector<VehicleRosterEntry>& roster,
                 const GameServices& services, Camera& mainCamera, const InterfaceBinder& b,
                 GameWorld& world) {
  auto* vehicles = managers.AddComponent<VehicleManager>();
  // One vehicle is added per roster entry, in roster order; SeatDrivers relies on this to find the
  // entry of a vehicle by its index.
  for (const VehicleRosterEntry& entry : roster) {
    VehicleData vehicle = BuildPlayerVehicle(scene, entry, services.Synth);
    BuildVehicleModel(*vehicle.Container, VehicleLookFor(entry));
    // A trailer is modelled and fitted when the vehicle has a trailer container and the entry
    // describes one. Its wheels take the radius of the towing vehicle's entry.
    if (vehicle.TrailerContainer && entry.Trailer) {
      BuildTrailerModel(*vehicle.TrailerContainer, *entry.Trailer, entry.WheelRadius,
                        Color(0.3f, 0.3f, 0.32f));
      FitTrailer(vehicle, entry, services.Synth, services.Mixer);
    }
    // The move has to come last, since the models and fittings above still work on `vehicle`.
    vehicles->Vehicles.push_back(std::move(vehicle));
  }
  vehicles->IngameSpeedometerLabel = b.One<UILabel>("VehicleManager.IngameSpeedometerLabel");
  vehicles->IngameTotalDriveDistanceLabel = b.One<UILabel>("VehicleManager.IngameTotalDriveDistanceLabel");
  vehicles->IngameSpeedometerInnerBar = b.One<UIWidget>("VehicleManager.IngameSpeedometerInnerBar");
  vehicles->SirenWidget = b.One<UIWidget>("VehicleManager.SirenWidget");
  vehicles->SpecialActionButton = b.One<UISprite>("VehicleManager.SpecialActionButton");
  vehicles->RepairTrailerButton = b.OneObject("VehicleManager.RepairTrailerButton");
  vehicles->UnlinkTrailerButton = b.OneObject("VehicleManager.UnlinkTrailerButton");
  vehicles->AngryComment = b.OneObject("VehicleManager.AngryComment");
  vehicles->TrailerControls = b.OneObject("VehicleManager.TrailerControls");

  // The trailer buttons call the vehicle manager directly; the button dispatch has no action for them.
  const Ref<VehicleManager> ref(vehicles);
  // The binder is used while wiring and is not captured by the click handler, which may run long
  // after it is gone. The handler keeps a Ref and checks it at each click. As `action` is a plain
  // function pointer, the lambdas passed in cannot capture anything.
  auto onClick = [&b, ref](std::string_view role, void (*action)(VehicleManager&)) {
    GameObject* button = b.OneObject(role);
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
  camera->UnderwaterUIOverlay = b.OneObject("CameraManager.UnderwaterUIOverlay");
  GameObject* sky = scene.CreateGameObject("Skybox");
  camera->SkyboxTransform = &sky->GetTransform();

  // Published for the steps of AssembleManagers that follow and dereference both.
  world.Vehicles = vehicles;
  world.Camera = camera;
}

}  // namespace

Maps BuildMaps(Scene& scene, const GameContent& content) {
  Maps maps;
  PhysicsWorld::For(scene);  // the town's and the vehicles' colliders need a world to live in
  // Cities, Roads and Places are indexed without a check, so each needs at least as many entries
  // as `World.maps`.
  for (size_t i = 0; i < content.World.maps.size(); ++i) {
    const MapSpec& spec = content.World.maps[i];
    GameObject* map = scene.CreateGameObject(spec.name);
    map->SetActive(false);  // SetMap chooses the one in use, and its town is built then
    // Added in loop order, so that the atlas position agrees with the MapId given to the loader
    // and with the index BuildMapJobs asks for.
    MapAtlas::For(scene).Add(MapData{content.Cities[i], content.Roads[i], content.Places[i]});
    map->AddComponent<CityLoader>()->MapId = static_cast<int>(i);
    GameObject* spawn = scene.CreateGameObject("SpawnPoint", &map->GetTransform());
    // Position and angles are relative to the map's root, since the spawn point is its child.
    spawn->GetTransform().SetLocalPosition(spec.spawnPosition);
    spawn->GetTransform().SetLocalEulerAngles(spec.spawnEulerAngles);
    maps.Roots.push_back(map);
    maps.Spawns.push_back(&spawn->GetTransform());
  }
  return maps;
}

void AssembleManagers(Scene& scene, GameContent& content, const InterfaceBinder& b, const Maps& maps,
                      const GameServices& services, GameWorld& world) {
  // The camera object has to exist before WireDriving and WireFireJobs, which take its Camera
  // component by reference.
  world.Sound = BuildSoundManager(scene, services);
  world.MainCamera = BuildMainCamera(scene);
  // The managers are wired while inactive so that their Awake sees every reference.
  world.Managers = scene.CreateGameObject("GameManagers");
  world.Managers->SetActive(false);
  WireScreens(*world.Managers, b);
  WireGameManager(*world.Managers, b, maps)->MainAudioMixer = services.Mixer;
  world.Input = world.Managers->AddComponent<InputManager>();
  // Moved out, not copied: after this call `content.ButtonMap` must not be read for its old
  // contents. This is why `content` is not const.
  world.Input->ButtonMap = std::move(content.ButtonMap);
  world.Managers->AddComponent<AccelerometerManager>();
  world.Managers->AddComponent<ProgressCheckpoint>();
  auto* systemToasts = world.Managers->AddComponent<SystemToastPanel>();
  systemToasts->Container = b.One<UIPanel>("SystemToastPanel.Container");
  systemToasts->Label = b.One<UILabel>("SystemToastPanel.Label");
  WireDriving(scene, *world.Managers, content.Roster, services, *world.MainCamera->GetComponent<Camera>(), b,
              world);
  // Without people the seats stay empty, while the walker is still built, from a null library.
  // Both steps need what WireDriving stored in `world`.
  if (content.People) SeatDrivers(scene, *content.People, content.Roster, *world.Vehicles);
  // The GameManager is fetched from the managers' object, so WireGameManager must have run before
  // this.
  AssembleOnFootPlayer(scene, content.People ? &*content.People : nullptr, services.Synth, b,
                       *world.Managers->GetComponent<GameManager>(), *world.Camera);
  WireVehicleSelection(b, content.Roster);
  WireFireJobs(scene, *world.Managers, content, b, maps, services, *world.Vehicles,
               *world.MainCamera->GetComponent<Camera>());
  // The sound goes first, so that it is already active when the managers wake and may want to play
  // something.
  world.Sound->GetGameObject().SetActive(true);
  world.Managers->SetActive(true);
}

}  // namespace sv
