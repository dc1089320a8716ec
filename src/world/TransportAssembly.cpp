/*
 * Adds what treating and carrying patients needs to a scene whose player, jobs and vehicles
 * already exist. AssembleTransport looks the player up once and shares it: the ambulance jobs get
 * it, the mini-games take its camera and its trolley becomes the stretcher. Each vehicle then gets
 * a rear-door zone and a door swing, and the vehicle manager receives the patient looks. A piece
 * whose owner is absent is skipped, and the rest is still set up.
 */
#include "world/TransportAssembly.h"

#include <memory>

#include "medical/QTEManager.h"
#include "medical/QTEPanels.h"
#include "missions/MissionController.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/PatientFigures.h"
#include "missions/WheeledStretcher.h"
#include "missions/WheeledStretcherBuilder.h"
#include "people/PeopleLibrary.h"
#include "platform/anim/Skeleton.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerHandler.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"
#include "world/GameWorld.h"
#include "world/InterfaceBinder.h"
#include "world/JobProps.h"
#include "world/RearDoorSwing.h"

namespace sv {
namespace {

/// Room behind the rear doors for the player to walk into, metres.
constexpr Vector3 kRearDoorZone{2.6f, 2.2f, 2.4f};

/// The mini-games play over the in-game screen, their sounds at the player's head.
void BuildMiniGames(Scene& scene, const InterfaceBinder& binder, const PlayerHandler* player,
                    const GameWorld& world) {
  GameObject* host = scene.CreateGameObject("MiniGames");
  auto* manager = host->AddComponent<QTEManager>();
  // The player's own camera is preferred; the main camera stands in when there is no player or it
  // has none. With neither, PlayerCamera keeps its default.
  if (player && player->CameraTransform)
    manager->PlayerCamera = player->CameraTransform;
  else if (world.MainCamera)
    manager->PlayerCamera = &world.MainCamera->GetTransform();
  const auto ingame = static_cast<size_t>(ScreenManager::ScreenType::Ingame);
  // Without an in-game screen the manager still exists, just with no panels. The size test comes
  // first, so a short screen list is not read past its end.
  if (ingame >= binder.Screens().size() || !binder.Screens()[ingame]) return;
  GameObject* panels = scene.CreateGameObject("MiniGamePanels", &binder.Screens()[ingame]->GetTransform());
  QTEPanels::BuildAll(*panels, *manager);
}

/// The zone behind the rear doors the stretcher is wheeled into, the doors' swing, the patient inside.
void EquipVehicle(VehicleData& vehicle) {
  VehicleHandler* handler = vehicle.CarScript.Get();
  GameObject* container = vehicle.Container.Get();
  // An existing MissionTrigger marks the zone as already fitted, so a zone met twice does not get
  // a second collider.
  if (Transform* doors = vehicle.Destination.Get(); doors && !doors->GetGameObject().GetComponent<MissionTrigger>()) {
    GameObject& zone = doors->GetGameObject();
    zone.SetLayer(Layers::NameToLayer("Trigger"));
    auto* box = zone.AddComponent<BoxCollider>();
    box->SetSize(kRearDoorZone);
    box->SetIsTrigger(true);
    AddZoneMarker(zone, kRearDoorZone, false);
    zone.AddComponent<MissionTrigger>()->SetMarkerVisible(false);
  }
  if (container && handler) {
    auto* swing = container->AddComponent<RearDoorSwing>();
    swing->Vehicle = handler;
    // The names must match the hinges BuildVehicleModel creates, so the model has to be built
    // before this runs.
    swing->LeftHinge = Skeleton::FindDescendant(container->GetTransform(), "RearDoorLeft");
    swing->RightHinge = Skeleton::FindDescendant(container->GetTransform(), "RearDoorRight");
  }
}

}  // namespace

void AssembleTransport(Scene& scene, const PeopleLibrary* people, const InterfaceBinder& binder,
                       const GameServices& services, GameWorld& world) {
  PlayerHandler* player = scene.FindObjectOfType<PlayerHandler>(true);
  if (MissionController* jobs = MissionController::Instance)
    if (NewAmbulanceMissionManager* driver = jobs->ambulanceMissionManager.Get()) driver->player = player;
  BuildMiniGames(scene, binder, player, world);
  GameState::For(scene).ToolsPanel = binder.OneObject("GameManager.ToolsPanel");

  if (player && player->Stretcher) {
    WheeledStretcher* stretcher =
        EquipWheeledStretcher(player->Stretcher->GetGameObject(), people, services.Synth, kCarriedPatients);
    if (AudioSourceComponent* rolling = stretcher->trolleyAudio.Get())
      rolling->Source().SetMixerGroup(services.Mixer);
  }
  // The shared pointer below holds a copy of the library, so the looks do not depend on how long
  // the caller keeps `people`.
  if (VehicleManager* vehicles = world.Vehicles) {
    for (VehicleData& vehicle : vehicles->Vehicles) EquipVehicle(vehicle);
    // The vehicles lay a patient inside whenever one is loaded, long after the content is gone.
    if (people)
      vehicles->PatientLooks =
          PatientFigures::VehicleLooks(std::make_shared<const PeopleLibrary>(*people), kCarriedPatients);
  }
}

}  // namespace sv
