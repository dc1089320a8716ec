#include "world/OnFootAssembly.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "game/GameManager.h"
#include "people/PeopleLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "player/CameraManager.h"
#include "player/DriverSeatBuilder.h"
#include "player/InteriorBuilder.h"
#include "player/InteriorController.h"
#include "player/OnFootControls.h"
#include "player/OnFootPlayerBuilder.h"
#include "player/PlayerDragListener.h"
#include "player/PlayerHandler.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleRoster.h"
#include "maps/CityLayout.h"
#include "world/DriverCab.h"
#include "world/InterfaceBinder.h"
#include "world/SceneAssembler.h"
#include "world/WorldContent.h"

namespace sv {

namespace {

struct ToolName {
  const char* name;
  FPSToolType type;
};
constexpr std::array<ToolName, 5> kTools{{{"STRETCHER", FPSToolType::STRETCHER},
                                          {"MED_KIT", FPSToolType::MED_KIT},
                                          {"DEFIBRILLATOR", FPSToolType::DEFIBRILLATOR},
                                          {"SYRINGE", FPSToolType::SYRINGE},
                                          {"OXYGEN", FPSToolType::OXYGEN}}};

// A building's face towards its block's edge, the street side: where a door goes.
struct Frontage {
  Vector3 door;     // the middle of the face at pavement level
  Vector3 inwards;  // into the building
  float gap;        // metres from the face to the kerb
  float width;      // of the face
};

Frontage StreetFace(const CityBuilding& b, const CityRect& block, float kerb) {
  const float hx = b.Size.x * 0.5f, hz = b.Size.z * 0.5f;
  const Frontage faces[] = {
      {{b.Center.x - hx, kerb, b.Center.y}, Vector3::right(), b.Center.x - hx - block.Min.x, b.Size.z},
      {{b.Center.x + hx, kerb, b.Center.y}, Vector3::left(), block.Max.x - (b.Center.x + hx), b.Size.z},
      {{b.Center.x, kerb, b.Center.y - hz}, Vector3::forward(), b.Center.y - hz - block.Min.y, b.Size.x},
      {{b.Center.x, kerb, b.Center.y + hz}, Vector3::back(), block.Max.y - (b.Center.y + hz), b.Size.x},
  };
  return *std::min_element(std::begin(faces), std::end(faces),
                           [](const Frontage& a, const Frontage& c) { return a.gap < c.gap; });
}

// Metres the driver's-eye camera sits ahead of the driver's eyes, clear of the face.
constexpr float kCameraBeforeEyes = 0.06f;
constexpr float kCabViewPitch = 12.0f;  // degrees down

// Rooms stand this far under the town, one below the other, clear of its ground and water.
constexpr float kRoomDepth = -60.0f;
constexpr float kRoomSpacing = 8.0f;
// A door wants a face this wide and no further than this from the kerb.
constexpr float kShopFaceWidth = 4.0f;
constexpr float kShopFrontGap = 6.0f;

}  // namespace

void AssembleOnFootPlayer(Scene& scene, const PeopleLibrary* people, SoundSynth* synth,
                          const InterfaceBinder& binder, GameManager& game, CameraManager& camera) {
  OnFootPlayer walker = BuildOnFootPlayer(scene, people, synth);
  game.Player = walker.Handler;
  walker.Root->AddComponent<OnFootControls>()->Player = walker.Handler;
  camera.PlayerCameraTransform = walker.Head;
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
    std::optional<Vector3> eyes;
    if (GameObject* container = vehicle.Container.Get())
      if (const std::optional<CabBox> cab = FindCab(*container)) {
        eyes = cab->Cab->GetTransform().TransformPoint(GlazeCab(*cab, *container));
        // The driver's-eye camera looks out from just in front of the face, down a little, so the hands
        // on the wheel show below the road.
        if (Transform* camera = vehicle.Camera1stPersonTransform.Get()) {
          camera->SetPosition(*eyes + container->GetTransform().Forward() * kCameraBeforeEyes);
          camera->SetLocalEulerAngles({kCabViewPitch, 0.0f, 0.0f});
        }
      }
    BuildDriverSeat(scene, seat->GetTransform(), people, look, eyes);
  }
}

void BuildMapInteriors(Scene& scene, const std::vector<MapSpec>& specs, const std::vector<CityLayout>& cities,
                       const Maps& maps) {
  int room = 0;
  for (size_t m = 0; m < cities.size() && m < maps.Roots.size() && m < specs.size(); ++m) {
    const CityLayout& city = cities[m];
    const Vector3 spawn = specs[m].spawnPosition;
    std::vector<Frontage> fronts;
    for (const CityBlock& block : city.Blocks) {
      if (block.BlockKind != CityBlock::Kind::Buildings) continue;
      for (const CityBuilding& building : block.Buildings) {
        const Frontage face = StreetFace(building, block.Area, city.KerbHeight);
        if (face.width >= kShopFaceWidth && face.gap <= kShopFrontGap) fronts.push_back(face);
      }
    }
    auto away = [&](const Frontage& f) { return std::hypot(f.door.x - spawn.x, f.door.z - spawn.z); };
    std::sort(fronts.begin(), fronts.end(),
              [&](const Frontage& a, const Frontage& b) { return away(a) < away(b); });
    for (size_t i = 0; i < fronts.size() && i < static_cast<size_t>(kShopsPerMap); ++i, ++room) {
      const Frontage& f = fronts[i];
      const Vector3 under{f.door.x, kRoomDepth - kRoomSpacing * static_cast<float>(room), f.door.z};
      const Interior shop =
          BuildInterior(scene, "Shop" + std::to_string(room), {f.door, f.inwards, under, f.inwards});
      Transform& map = maps.Roots[m]->GetTransform();
      shop.StreetDoor->SetParent(&map, true);
      shop.Controller->GetTransform().SetParent(&map, true);
    }
  }
}

}  // namespace sv
