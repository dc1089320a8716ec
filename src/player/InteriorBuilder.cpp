#include "player/InteriorBuilder.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "player/InteriorController.h"
#include "player/InteriorDoor.h"

namespace sv {

namespace {

// Walls a metre thick: a query that starts within a metre of a wall starts inside it and finds nothing,
// so the walker's wall stop never reaches through to the far side.
constexpr float kWall = 1.0f;
// The door's trigger: the doorway's width, a person's height, and from the face out to past the metre the
// wall stop keeps the player away.
const Vector3 kDoorway{2.0f, 2.6f, 3.0f};

class Rooms {
 public:
  Rooms(Scene& scene, int layer) : scene(scene), layer(layer) {}

  GameObject* Object(const std::string& name, Transform* parent) {
    GameObject* go = scene.CreateGameObject(name, parent);
    if (layer >= 0) go->SetLayer(layer);
    return go;
  }
  /// A box seen and, when `solid`, walked against; `centre` in the parent's axes.
  void Box(Transform& parent, const char* name, Vector3 centre, Vector3 size,
           const std::shared_ptr<Material>& paint, bool solid = true) {
    GameObject* go = Object(name, &parent);
    go->GetTransform().SetLocalPosition(centre);
    go->AddComponent<MeshRenderer>(Mesh::Box(size), paint);
    if (solid) go->AddComponent<BoxCollider>()->SetSize(size);
  }

 private:
  Scene& scene;
  int layer;
};

GameObject* Doorway(Scene& scene, const std::string& name, const InteriorPlaces& at,
                    InteriorController& interior) {
  Rooms rooms(scene, Layers::NameToLayer("Buildings"));
  GameObject* door = rooms.Object(name + "Door", nullptr);
  door->GetTransform().SetPositionAndRotation(at.DoorPosition, Quaternion::LookRotation(at.DoorForward));
  Transform& t = door->GetTransform();
  // A lit doorway in a frame, and an awning, just proud of the building's face.
  rooms.Box(t, "Opening", {0.0f, 1.15f, -0.03f}, {1.3f, 2.3f, 0.04f},
            Material::Emissive({0.95f, 0.82f, 0.55f, 1.0f}), false);
  const auto frame = Material::Flat({0.25f, 0.16f, 0.1f, 1.0f});
  for (float x : {-0.72f, 0.72f}) rooms.Box(t, "Jamb", {x, 1.2f, -0.06f}, {0.14f, 2.4f, 0.1f}, frame, false);
  rooms.Box(t, "Lintel", {0.0f, 2.42f, -0.06f}, {1.58f, 0.14f, 0.1f}, frame, false);
  rooms.Box(t, "Awning", {0.0f, 2.75f, -0.6f}, {2.4f, 0.08f, 1.2f},
            Material::Flat({0.12f, 0.45f, 0.3f, 1.0f}), false);

  GameObject* zone = scene.CreateGameObject(name + "Doorway", &t);
  zone->SetLayer(Layers::NameToLayer("Trigger"));
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(kDoorway);
  box->SetCenter({0.0f, kDoorway.y * 0.5f, -kDoorway.z * 0.5f});
  box->SetIsTrigger(true);
  // The zone sits on the door itself, so the door is what the player is carried through.
  zone->AddComponent<InteriorDoor>()->Interior = &interior;
  return door;
}

void Furnish(Rooms& rooms, Transform& room) {
  const float w = kInteriorWidth, d = kInteriorDepth, h = kInteriorHeight;
  const auto floor = Material::Flat({0.52f, 0.36f, 0.22f, 1.0f});
  floor->pattern = Material::Pattern::Stripes;
  floor->patternColor = {0.47f, 0.32f, 0.2f, 1.0f};
  floor->patternScale = 24.0f;
  floor->emissive = {0.12f, 0.08f, 0.05f, 1.0f};
  // Lit from within: the sun reaches no wall of a closed room, so the paint carries some glow of its own.
  const auto walls = Material::Flat({0.86f, 0.82f, 0.72f, 1.0f});
  walls->emissive = {0.34f, 0.32f, 0.27f, 1.0f};
  const auto ceiling = Material::Flat({0.93f, 0.93f, 0.9f, 1.0f});
  ceiling->emissive = {0.4f, 0.4f, 0.38f, 1.0f};
  const auto wood = Material::Flat({0.38f, 0.24f, 0.14f, 1.0f});
  const auto goods = Material::Flat({0.2f, 0.42f, 0.62f, 1.0f});

  rooms.Box(room, "Floor", {0.0f, -0.5f, d * 0.5f}, {w + 2 * kWall, 1.0f, d + 2 * kWall}, floor);
  rooms.Box(room, "Ceiling", {0.0f, h + 0.5f, d * 0.5f}, {w + 2 * kWall, 1.0f, d + 2 * kWall}, ceiling);
  rooms.Box(room, "DoorWall", {0.0f, h * 0.5f, -kWall * 0.5f}, {w + 2 * kWall, h, kWall}, walls);
  rooms.Box(room, "BackWall", {0.0f, h * 0.5f, d + kWall * 0.5f}, {w + 2 * kWall, h, kWall}, walls);
  for (float side : {-1.0f, 1.0f})
    rooms.Box(room, "SideWall", {side * (w + kWall) * 0.5f, h * 0.5f, d * 0.5f}, {kWall, h, d}, walls);
  // The door back out, shut, on the inside of the door wall.
  rooms.Box(room, "Door", {0.0f, 1.1f, 0.03f}, {1.2f, 2.2f, 0.06f}, wood, false);
  rooms.Box(room, "Handle", {0.45f, 1.05f, 0.08f}, {0.12f, 0.04f, 0.04f},
            Material::Flat({0.8f, 0.7f, 0.3f, 1.0f}), false);
  rooms.Box(room, "Lamp", {0.0f, h - 0.05f, d * 0.5f}, {1.2f, 0.08f, 0.4f},
            Material::Emissive({1.0f, 0.97f, 0.85f, 1.0f}), false);
  // A counter across the back and shelves of goods along one side.
  rooms.Box(room, "Counter", {1.5f, 0.5f, d - 3.0f}, {4.0f, 1.0f, 0.8f}, wood);
  for (float z : {4.0f, 6.5f, 9.0f}) {
    rooms.Box(room, "Shelf", {-w * 0.5f + 0.3f, 1.0f, z}, {0.6f, 2.0f, 2.0f}, wood);
    for (float y : {0.6f, 1.2f, 1.8f})
      rooms.Box(room, "Goods", {-w * 0.5f + 0.65f, y, z}, {0.1f, 0.3f, 1.6f}, goods, false);
  }
}

}  // namespace

Interior BuildInterior(Scene& scene, const std::string& name, const InteriorPlaces& places) {
  Interior out;
  Rooms rooms(scene, Layers::NameToLayer("Interior"));
  GameObject* root = rooms.Object(name + "Interior", nullptr);
  root->GetTransform().SetPositionAndRotation(places.RoomPosition,
                                              Quaternion::LookRotation(places.RoomForward));
  Furnish(rooms, root->GetTransform());

  GameObject* entrance = rooms.Object("Entrance", &root->GetTransform());
  entrance->GetTransform().SetLocalPosition({0.0f, 0.0f, kEntranceDepth});
  GameObject* way = rooms.Object("WayOut", &entrance->GetTransform());
  way->SetLayer(Layers::NameToLayer("Trigger"));
  auto* zone = way->AddComponent<BoxCollider>();
  zone->SetSize(kDoorway);
  // From the door wall to a little past the entrance.
  zone->SetCenter({0.0f, kDoorway.y * 0.5f, -kEntranceDepth + kDoorway.z * 0.5f});
  zone->SetIsTrigger(true);

  out.Controller = root->AddComponent<InteriorController>();
  out.Controller->entranceTrigger = &entrance->GetTransform();
  auto* walkOut = way->AddComponent<InteriorDoor>();
  walkOut->Interior = out.Controller;
  walkOut->LeadsOut = true;
  out.Entrance = &entrance->GetTransform();
  out.StreetDoor = &Doorway(scene, name, places, *out.Controller)->GetTransform();
  return out;
}

}  // namespace sv
