/*
 * Links the walking player to the game flow, the camera and the drag area, puts drivers in the
 * vehicles, and fits the doors of the rooms one can enter. The three functions share no state, but
 * SeatDrivers and OpenInteriors both pair two lists by index, so the built objects must keep the
 * order of the data they were made from. A widget, seat or door that is absent leaves out just its
 * own piece.
 */
#include "world/OnFootAssembly.h"

#include <array>
#include <optional>

#include "game/GameManager.h"
#include "maps/CityLayout.h"
#include "people/PeopleLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "player/CameraManager.h"
#include "player/DriverSeatBuilder.h"
#include "player/InteriorController.h"
#include "player/InteriorDoor.h"
#include "player/OnFootControls.h"
#include "player/OnFootPlayerBuilder.h"
#include "player/PlayerDragListener.h"
#include "player/PlayerHandler.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleRoster.h"
#include "world/CityBuilder.h"
#include "world/DriverCab.h"
#include "world/InterfaceBinder.h"

namespace sv {

namespace {

// Pairs the name a tool's object is found by with the type the game flow knows it as.
struct ToolName {
  const char* name;
  FPSToolType type;
};
constexpr std::array<ToolName, 5> kTools{{{"STRETCHER", FPSToolType::STRETCHER},
                                          {"MED_KIT", FPSToolType::MED_KIT},
                                          {"DEFIBRILLATOR", FPSToolType::DEFIBRILLATOR},
                                          {"SYRINGE", FPSToolType::SYRINGE},
                                          {"OXYGEN", FPSToolType::OXYGEN}}};

// Metres the driver's-eye camera sits ahead of the driver's eyes, clear of the face.
constexpr float kCameraBeforeEyes = 0.06f;
constexpr float kCabViewPitch = 12.0f;  // degrees down

}  // namespace

void AssembleOnFootPlayer(Scene& scene, const PeopleLibrary* people, SoundSynth* synth,
                          const InterfaceBinder& binder, GameManager& game, CameraManager& camera) {
  OnFootPlayer walker = BuildOnFootPlayer(scene, people, synth);
  game.Player = walker.Handler;
  walker.Root->AddComponent<OnFootControls>()->Player = walker.Handler;
  camera.PlayerCameraTransform = walker.Head;
  // Tools are added in table order, and a name the walker does not have is skipped, so
  // `Hands.Tools` may be shorter than the table.
  for (const ToolName& tool : kTools)
    if (GameObject* object = walker.Tools.Find(tool.name)) game.Hands.Tools.push_back({tool.type, object});
  if (GameObject* area = binder.OneObject("PlayerDragListener"))
    area->AddComponent<PlayerDragListener>()->Player = walker.Handler;
}

void SeatDrivers(Scene& scene, const PeopleLibrary& people, const std::vector<VehicleRosterEntry>& roster,
                 VehicleManager& vehicles) {
  for (size_t i = 0; i < vehicles.Vehicles.size() && i < roster.size(); ++i) {
    const VehicleData& vehicle = vehicles.Vehicles[i];
    const VehicleHandler* handler = vehicle.CarScript.Get();
    GameObject* seat = handler ? handler->ambulanceDriver.Get() : nullptr;
    if (!seat) continue;
    const std::string_view look = roster[i].IsFireEngine ? PeopleNames::Firefighter : PeopleNames::Paramedic;
    // Stays empty when the vehicle has no container or no cab is found; the driver is seated all
    // the same.
    std::optional<Vector3> eyes;
    if (GameObject* container = vehicle.Container.Get())
      if (const std::optional<CabBox> cab = FindCab(*container)) {
        // GlazeCab gives the eye point in the cab's own space; the camera and the seat need it in
        // world space.
        eyes = cab->Cab->GetTransform().TransformPoint(GlazeCab(*cab, *container));
        // The driver's-eye camera looks out from just in front of the face, down a little, so the hands
        // on the wheel show below the road.
        if (Transform* camera = vehicle.Camera1stPersonTransform.Get()) {
          // The offset follows the vehicle's forward: eyes at z = 2.00 in a vehicle facing +z put
          // the camera at z = 2.06.
          camera->SetPosition(*eyes + container->GetTransform().Forward() * kCameraBeforeEyes);
          camera->SetLocalEulerAngles({kCabViewPitch, 0.0f, 0.0f});
        }
      }
    BuildDriverSeat(scene, seat->GetTransform(), people, look, eyes);
  }
}

void OpenInteriors(const CityLayout& layout, const CityObjects& town) {
  for (size_t i = 0; i < town.Interiors.size() && i < layout.Interiors.size(); ++i) {
    const CityInteriorObjects& room = town.Interiors[i];
    const CityInterior& plan = layout.Interiors[i];
    if (!room.Root || !room.Door || !room.Entrance) continue;
    auto* interior = room.Root->AddComponent<InteriorController>();
    interior->entranceTrigger = &room.Entrance->GetTransform();
    // Where each door's wall stands along its forward: the building's face behind the street door, the
    // room's door wall ahead of the entrance.
    const Transform& door = room.Door->GetTransform();
    // The plan is flat, so its y is the world's z. Taking the height from the door keeps height
    // out of the distance. A door at z = 5 facing +z, with the face at z = 4.6, gives -0.4: the
    // wall is behind it.
    const Vector3 face{plan.Door.x, door.Position().y, plan.Door.y};
    InteriorDoor::Fit(*room.Door, *interior, false, Vector3::Dot(face - door.Position(), door.Forward()));
    // Half the room's depth is the wall's distance from the room's centre. A room 6 deep with its
    // entrance at z = 2 gives 3 - 2 = 1 ahead.
    const float doorWall = plan.RoomSize.z * 0.5f - room.Entrance->GetTransform().LocalPosition().z;
    InteriorDoor::Fit(*room.Entrance, *interior, true, doorWall);
  }
}

}  // namespace sv
