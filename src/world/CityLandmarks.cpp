/*
 * Places the hospital, the fire station and the interior rooms in the scene. What is seen from the
 * street goes into the shared district batches, so these calls must come before the cells are
 * emitted, while colliders, layers and tags go on game objects made here under the root. A room
 * instead gets meshes of its own, because it is switched on and off as a whole. Each collider made
 * adds one to the counter the caller passes in.
 */
#include "world/CityLandmarks.h"

#include <cmath>
#include <string>

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "world/CityCells.h"

namespace sv {

namespace {

// Flat markings are raised in steps of this height, because surfaces at the same height would
// flicker through each other.
constexpr float kDecalLift = 0.03f;

// The centre is in the object's own frame. The hospital and station objects are never moved, so
// they pass world positions; the trigger and the room are placed first and pass local ones.
BoxCollider* Box(GameObject& go, Vector3 centre, Vector3 size, int& colliders, bool trigger = false) {
  auto* box = go.AddComponent<BoxCollider>();
  box->SetCenter(centre);
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  ++colliders;
  return box;
}

/// Points on one face of a building: `out` metres in front of it, `along` metres across it from its
/// middle, at height `y`; and sizes given as (thickness, across, tall) turned to suit the face.
struct Face {
  Vector2 centre;
  Vector3 size;
  bool facesX;
  float sign;

  // The face is the one across the axis on which the target lies further away, with ties going to
  // x. A hospital at (41, 32) with its bay at (17, 32) gives a difference of (-24, 0), so it faces
  // x with sign -1, the west wall.
  Face(Vector2 centre, Vector3 size, Vector2 towards) : centre(centre), size(size) {
    const Vector2 d = towards - centre;
    facesX = std::abs(d.x) >= std::abs(d.y);
    sign = (facesX ? d.x : d.y) >= 0.0f ? 1.0f : -1.0f;
  }
  // A negative `out` goes into the building. `along` is not mirrored by the sign: positive is
  // towards +z on an x face and towards +x on a z face, whichever way the face looks.
  Vector3 At(float out, float along, float y) const {
    const float offset = (facesX ? size.x : size.z) * 0.5f + out;
    return facesX ? Vector3{centre.x + sign * offset, y, centre.y + along} : Vector3{centre.x + along, y, centre.y + sign * offset};
  }
  Vector3 Size(float thick, float across, float tall) const {
    return facesX ? Vector3{thick, tall, across} : Vector3{across, tall, thick};
  }
};

}  // namespace

// Keeps references only, so all four must outlive this object.
CityLandmarks::CityLandmarks(Scene& scene, const CityLayout& layout, CityCells& cells, Transform& root)
    : scene(scene), layout(layout), cells(cells), root(root) {}

GameObject* CityLandmarks::Hospital(const CityHospital& h, int& colliders) {
  const float kerb = layout.KerbHeight;
  GameObject* hospital = scene.CreateGameObject(h.Name.empty() ? "Hospital" : h.Name, &root);
  hospital->SetLayer(Layers::NameToLayer("Buildings"));
  hospital->SetTag("Building");
  // Half the height above the kerb, so the walls stand on the pavement.
  const Vector3 centre{h.Center.x, kerb + h.Size.y * 0.5f, h.Center.y};
  cells.Batch(h.Center, CityMaterial::HospitalWalls).AddBox(centre, h.Size, Color(0.84f, 0.84f, 0.84f), Color::white());
  Box(*hospital, centre, h.Size, colliders);

  // The face towards the bay carries the entrance, a canopy and the big red cross.
  const Face face(h.Center, h.Size, h.Bay.Center());
  CityMeshBatch& crosses = cells.Batch(h.Center, CityMaterial::HospitalCross);
  // For a height of 13.4 the cross is centred at 9.05 and its upright runs from 6.05 to 12.05,
  // above the canopy and below the roof edge.
  const float crossY = kerb + h.Size.y - 4.5f;
  // Half the thickness is 0.125, so at 0.12 out the back of each bar sinks slightly into the wall
  // and no gap shows.
  crosses.AddBox(face.At(0.12f, 0.0f, crossY), face.Size(0.25f, 1.8f, 6.0f), Color::white());
  crosses.AddBox(face.At(0.12f, 0.0f, crossY), face.Size(0.25f, 6.0f, 1.8f), Color::white());
  const float roofY = kerb + h.Size.y + 0.06f;
  crosses.AddBox({h.Center.x, roofY, h.Center.y}, {9.0f, 0.1f, 2.6f}, Color::white());
  crosses.AddBox({h.Center.x, roofY, h.Center.y}, {2.6f, 0.1f, 9.0f}, Color::white());
  CityMeshBatch& body = cells.Batch(h.Center, CityMaterial::HospitalWalls);
  const float canopyY = kerb + 4.2f;
  // Centred 2.5 m out and 5 m deep, the slab starts right at the wall. The posts' tops end inside
  // its thickness: with a kerb of 0.15 they reach 4.5, and the slab spans 4.175 to 4.525.
  body.AddBox(face.At(2.5f, 0.0f, canopyY), face.Size(5.0f, 12.0f, 0.35f), Color::white());
  for (float along : {-5.6f, 5.6f})
    body.AddBox(face.At(4.7f, along, kerb + canopyY * 0.5f), face.Size(0.3f, 0.3f, canopyY), Color::white());
  cells.Batch(h.Center, CityMaterial::Glass).AddBox(face.At(0.05f, 0.0f, kerb + 1.3f), face.Size(0.1f, 5.0f, 2.6f), Color::white());

  // The drop-off bay: hatched yellow on tarmac inside a white frame, and its trigger volume.
  const Vector2 bay = h.Bay.Center(), size = h.Bay.Size();
  // Above the block's lawn, which is itself a decal on the pavement.
  cells.Batch(bay, CityMaterial::Bay).AddQuad({bay.x, kerb + 2.0f * kDecalLift, bay.y}, size.x, size.y, Color::white());
  // Looked up by the bay's own centre, which may lie in another cell than the hospital's.
  CityMeshBatch& frame = cells.Batch(bay, CityMaterial::Plain);
  const float line = 0.3f, y = kerb + 3.0f * kDecalLift;
  // Each strip is moved inwards by half its width, so the frame's outer edge is exactly the bay's.
  frame.AddQuad({bay.x, y, h.Bay.Min.y + line * 0.5f}, size.x, line, Color::white());
  frame.AddQuad({bay.x, y, h.Bay.Max.y - line * 0.5f}, size.x, line, Color::white());
  frame.AddQuad({h.Bay.Min.x + line * 0.5f, y, bay.y}, line, size.y, Color::white());
  frame.AddQuad({h.Bay.Max.x - line * 0.5f, y, bay.y}, line, size.y, Color::white());

  GameObject* trigger = scene.CreateGameObject("HospitalDropOff", &hospital->GetTransform());
  trigger->SetLayer(Layers::NameToLayer("Trigger"));
  trigger->SetTag("Hospital");
  trigger->GetTransform().SetPosition({bay.x, kerb, bay.y});
  // The box is centred 1.5 m up and 3 m tall, so the volume stands on the kerb and covers the
  // whole bay.
  Box(*trigger, {0.0f, 1.5f, 0.0f}, {size.x, 3.0f, size.y}, colliders, true);
  return trigger;
}

void CityLandmarks::Station(const CityStation& s, int& colliders) {
  const float kerb = layout.KerbHeight;
  GameObject* station = scene.CreateGameObject("FireStation", &root);
  station->SetLayer(Layers::NameToLayer("Buildings"));
  station->SetTag("Building");
  CityBuilding house;
  house.Center = s.Center;
  house.Size = s.Size;
  house.Tint = {0.62f, 0.24f, 0.17f, 1.0f};
  // This only adds something to draw; the matching collider is made separately below and must keep
  // the same size and base.
  cells.AddBuilding(house, kerb);
  Box(*station, {s.Center.x, kerb + s.Size.y * 0.5f, s.Center.y}, s.Size, colliders);

  // Three engine doors on the apron side, and the drill tower at a back corner.
  const Face face(s.Center, s.Size, s.Apron.Center());
  const float across = face.facesX ? s.Size.z : s.Size.x;
  CityMeshBatch& plain = cells.Batch(s.Center, CityMaterial::Plain);
  // Doors are across / 3.8 wide and across / 3.2 apart. On a 19 m front that is 5 m doors with
  // gaps of about 0.94 m, the outer ones ending roughly a metre from the corners.
  for (int i = -1; i <= 1; ++i)
    plain.AddBox(face.At(0.06f, static_cast<float>(i) * across / 3.2f, kerb + 2.4f), face.Size(0.12f, across / 3.8f, 4.8f),
                 Color(0.78f, 0.10f, 0.08f));
  // Seen from the front face, the whole depth back and then 2 m forward puts the tower's centre
  // half its width inside the back wall; the side is handled the same way, so its outer walls are
  // flush with the house. For a depth of 12 the offset from the middle is 6 - 12 + 2 = -4, and the
  // tower spans -6 to -2.
  const Vector3 tower = face.At(-(face.facesX ? s.Size.x : s.Size.z) + 2.0f, across * 0.5f - 2.0f, 0.0f);
  CityBuilding drill;
  drill.Center = {tower.x, tower.z};
  drill.Size = {4.0f, 17.0f, 4.0f};
  drill.Tint = {0.70f, 0.32f, 0.22f, 1.0f};
  cells.AddBuilding(drill, kerb);
  Box(*station, {tower.x, kerb + 8.5f, tower.z}, drill.Size, colliders);
  // The apron's edge painted yellow, so the engines know where to stand.
  const Vector2 a = s.Apron.Center(), size = s.Apron.Size();
  const Color paint{0.95f, 0.80f, 0.12f};
  const float y = kerb + kDecalLift, line = 0.25f;
  plain.AddQuad({a.x, y, s.Apron.Min.y + line * 0.5f}, size.x, line, paint);
  plain.AddQuad({a.x, y, s.Apron.Max.y - line * 0.5f}, size.x, line, paint);
  plain.AddQuad({s.Apron.Min.x + line * 0.5f, y, a.y}, line, size.y, paint);
  plain.AddQuad({s.Apron.Max.x - line * 0.5f, y, a.y}, line, size.y, paint);
}

CityInteriorObjects CityLandmarks::Interior(const CityInterior& room, int& colliders) {
  CityInteriorObjects out;
  const float kerb = layout.KerbHeight;
  const Quaternion facing = Quaternion::Euler(0.0f, room.Facing, 0.0f);
  // Also decides the door slab's thin side: when it points mostly along x the slab is thin in x,
  // otherwise in z.
  const Vector3 outward = facing * Vector3::forward();
  // The front door, on the building's face.
  cells.Batch(room.Door, CityMaterial::Plain)
      .AddBox({room.Door.x + outward.x * 0.06f, kerb + 1.15f, room.Door.y + outward.z * 0.06f},
              std::abs(outward.x) > 0.5f ? Vector3{0.14f, 2.3f, 1.3f} : Vector3{1.3f, 2.3f, 0.14f}, Color(0.36f, 0.22f, 0.14f));
  // An empty marker 0.8 m in front of the door, turned the way it faces. It hangs under the root
  // and not under the room, so it stays active while the room is off.
  out.Door = scene.CreateGameObject("InteriorDoor", &root);
  out.Door->GetTransform().SetPosition(Vector3{room.Door.x, kerb, room.Door.y} + outward * 0.8f);
  out.Door->GetTransform().SetRotation(facing);

  // The room, in its own frame: x across, z from the back wall to the door wall (+z, the way out).
  out.Root = scene.CreateGameObject("Interior", &root);
  out.Root->SetLayer(Layers::NameToLayer("Buildings"));
  out.Root->GetTransform().SetPosition(room.RoomCenter);
  out.Root->GetTransform().SetRotation(facing);
  // These are the clear inner sizes. Floor, ceiling and walls are all built outwards by t, with
  // the floor's top at local height zero.
  const float w = room.RoomSize.x, h = room.RoomSize.y, d = room.RoomSize.z, t = 0.2f;
  CityMeshBatch shell, light;
  const Color wall{0.86f, 0.80f, 0.68f}, floor{0.52f, 0.36f, 0.22f}, ceiling{0.94f, 0.94f, 0.92f};
  shell.AddBox({0.0f, -t * 0.5f, 0.0f}, {w + 2 * t, t, d + 2 * t}, floor, floor);
  shell.AddBox({0.0f, h + t * 0.5f, 0.0f}, {w + 2 * t, t, d + 2 * t}, ceiling, ceiling);
  // The back and door walls are widened by two thicknesses to close the corners; the side walls
  // keep the inner depth, so they meet without overlapping.
  const Vector3 walls[][2] = {{{0.0f, h * 0.5f, -d * 0.5f - t * 0.5f}, {w + 2 * t, h, t}},
                              {{0.0f, h * 0.5f, d * 0.5f + t * 0.5f}, {w + 2 * t, h, t}},
                              {{-w * 0.5f - t * 0.5f, h * 0.5f, 0.0f}, {t, h, d}},
                              {{w * 0.5f + t * 0.5f, h * 0.5f, 0.0f}, {t, h, d}}};
  for (const auto& [centre, size] : walls) {
    shell.AddBox(centre, size, wall, wall);
    Box(*out.Root, centre, size, colliders);
  }
  // The door seen from inside, a sofa for whoever is waiting, and the lamp overhead.
  shell.AddBox({0.0f, 1.15f, d * 0.5f - 0.05f}, {1.3f, 2.3f, 0.1f}, Color(0.36f, 0.22f, 0.14f));
  // The sofa shrinks in narrow rooms to leave half a metre at each side: 3 m across gives a 2 m
  // sofa.
  shell.AddBox({0.0f, 0.3f, -d * 0.5f + 0.6f}, {std::min(2.4f, w - 1.0f), 0.6f, 0.9f}, Color(0.30f, 0.38f, 0.52f));
  light.AddBox({0.0f, h - 0.05f, 0.0f}, {1.2f, 0.1f, 1.2f}, Color::white());
  out.Root->AddComponent<MeshRenderer>(shell.TakePacked(), CityCells::MaterialFor(CityMaterial::Plain));
  out.Root->AddComponent<MeshRenderer>(light.TakePacked(), CityCells::MaterialFor(CityMaterial::LampHeads));
  // Counted here because these two are not among the meshes the cells emit.
  renderers += 2;
  // A layer belongs to a whole object, so floor and ceiling need their own to be on another layer
  // than the walls.
  GameObject* floorObject = scene.CreateGameObject("Floor", &out.Root->GetTransform());
  floorObject->SetLayer(Layers::NameToLayer("Road"));
  Box(*floorObject, {0.0f, -t * 0.5f, 0.0f}, {w + 2 * t, t, d + 2 * t}, colliders);
  Box(*floorObject, {0.0f, h + t * 0.5f, 0.0f}, {w + 2 * t, t, d + 2 * t}, colliders);
  out.Entrance = scene.CreateGameObject("Entrance", &out.Root->GetTransform());
  // Inside the room, 2.5 m back from the door wall, in the room's own frame.
  out.Entrance->GetTransform().SetLocalPosition({0.0f, 0.0f, d * 0.5f - 2.5f});
  // Nobody is inside yet.
  out.Root->SetActive(false);
  return out;
}

}  // namespace sv
