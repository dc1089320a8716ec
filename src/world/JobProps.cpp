/*
 * Builds the jobs' street props from simple meshes, placed relative to the object passed in. The
 * wreck and the door share one layout: a target object carries the destructable component, the
 * visible parts hang under one child, and an inactive particle burst sits beside that child. The
 * component is handed pointers to these children, so each can be switched without touching the
 * other.
 */
#include "world/JobProps.h"

#include <memory>

#include "jobtargets/AmbulanceDestructable.h"
#include "jobtargets/PlayerDestructable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace sv {

namespace {

// A part gets a renderer but no collider, so it takes no part in physics by itself; position and
// angles are relative to the parent.
GameObject* Part(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> paint, Vector3 at, Vector3 euler = {}) {
  GameObject* go = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
  go->GetTransform().SetLocalPosition(at);
  go->GetTransform().SetLocalEulerAngles(euler);
  go->AddComponent<MeshRenderer>(std::move(mesh), std::move(paint));
  return go;
}

std::shared_ptr<Material> Paint(Color color) { return Material::Flat(color); }

std::shared_ptr<Material> Glow(Color color) {
  auto glow = std::make_shared<Material>();
  glow->color = color;
  glow->emissive = Color(color.r, color.g, color.b, 1.0f);
  glow->lit = false;
  return glow;
}

/// A short burst of `color` bits thrown out of `parent`; plays each time it is activated.
GameObject* Burst(GameObject& parent, Color color, float speed, int count) {
  GameObject* go = parent.GetScene().CreateGameObject("Burst", &parent.GetTransform());
  ParticleSystemSettings s;
  s.looping = false;
  s.duration = 0.25f;
  // Spreads exactly count bits over the burst: 60 bits in 0.25 s is a rate of 240 per second. The
  // shortest lifetime, 0.6 s, outlasts the emission, so all of them are alive together and
  // maxParticles has to be at least count.
  s.emissionRate = static_cast<float>(count) / s.duration;
  s.startLifetimeMin = 0.6f;
  s.startLifetimeMax = 1.2f;
  s.startSpeedMin = speed * 0.5f;
  s.startSpeedMax = speed;
  s.startSizeMin = 0.15f;
  s.startSizeMax = 0.4f;
  s.startColor = color;
  s.gravityModifier = 1.0f;
  s.shape = ParticleSystemSettings::ShapeType::Sphere;
  s.radius = 0.8f;
  s.maxParticles = count;
  go->AddComponent<ParticleSystem>(s);
  go->SetActive(false);
  return go;
}

}  // namespace

// Only the width and depth of size are used. The offset goes into the vertices because the
// renderer sits on the zone's own object, and moving that would move the zone too: a driving
// column, 2.5 high, is raised by 1.25.
void AddZoneMarker(GameObject& zone, Vector3 size, bool driving, float ahead) {
  const Color tint = driving ? Color(1.0f, 0.2f, 0.15f, 0.28f) : Color(1.0f, 0.85f, 0.1f, 0.35f);
  // Lower than the zone: a marker to see over, standing on the ground.
  const float height = driving ? 2.5f : 1.5f;
  auto column = Mesh::Box({size.x, height, size.z});
  // The zone's object stands on the volume's floor, and so does the column.
  for (Vector3& p : column->positions) p += Vector3{0.0f, height * 0.5f, ahead};
  column->MarkChanged();
  auto* marker = zone.AddComponent<MeshRenderer>(column, Glow(tint));
  marker->SetEnabled(false);
}

AmbulanceDestructable* AddWreck(GameObject& spot) {
  GameObject* target = spot.GetScene().CreateGameObject("Target", &spot.GetTransform());
  target->SetLayer(Layers::NameToLayer("Trigger"));
  auto* box = target->AddComponent<BoxCollider>();
  // The box reaches from the ground to 1.8, and stands out 0.3 at each side and 0.25 at each end
  // of the 1.8 by 4.3 body, so it is entered before the body is reached.
  box->SetCenter({0.0f, 0.9f, 0.0f});
  box->SetSize({2.4f, 1.8f, 4.8f});
  box->SetIsTrigger(true);
  GameObject* car = spot.GetScene().CreateGameObject("Car", &target->GetTransform());
  // On its roof: the cabin below the body, the wheels up.
  Part(*car, "Body", Mesh::Box({1.8f, 0.7f, 4.3f}), Paint(Color(0.45f, 0.47f, 0.5f)), {0.0f, 1.05f, 0.0f});
  // The cabin fills heights 0.1 to 0.7 and the body 0.7 to 1.4, so the two meet without a gap.
  Part(*car, "Cabin", Mesh::Box({1.6f, 0.6f, 2.2f}), Paint(Color(0.2f, 0.22f, 0.25f)), {0.0f, 0.4f, -0.2f});
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.4f, 1.4f})
      Part(*car, "Wheel", Mesh::Cylinder(0.35f, 0.25f, 10), Paint(Color(0.08f, 0.08f, 0.08f)), {x, 1.5f, z},
           {0.0f, 0.0f, 90.0f});
  // Hung on the target rather than the car, so hiding the car does not hide it.
  GameObject* pointer = Part(*target, "Pointer", Mesh::Box({0.7f, 0.7f, 0.7f}),
                             Glow(Color(1.0f, 0.85f, 0.1f, 1.0f)), {0.0f, 4.0f, 0.0f}, {45.0f, 0.0f, 45.0f});
  pointer->SetActive(false);
  auto* wreck = target->AddComponent<AmbulanceDestructable>();
  wreck->destructable = car;
  wreck->particles = Burst(*target, Color(0.5f, 0.5f, 0.52f), 9.0f, 60);
  wreck->pointer = pointer;
  return wreck;
}

PlayerDestructable* AddBreakable(GameObject& spot) {
  GameObject* target = spot.GetScene().CreateGameObject("Target", &spot.GetTransform());
  GameObject* door = spot.GetScene().CreateGameObject("Door", &target->GetTransform());
  Part(*door, "Boards", Mesh::Box({1.3f, 2.1f, 0.12f}), Paint(Color(0.45f, 0.3f, 0.16f)),
       {0.0f, 1.05f, 0.0f});
  // The bars are 0.1 wider than the boards at each side and lie just in front of their face on the
  // negative z side.
  for (float y : {0.5f, 1.6f})
    Part(*door, "Bar", Mesh::Box({1.5f, 0.16f, 0.1f}), Paint(Color(0.25f, 0.25f, 0.27f)), {0.0f, y, -0.12f});
  auto* breakable = target->AddComponent<PlayerDestructable>();
  breakable->destructable = door;
  breakable->particles = Burst(*target, Color(0.5f, 0.34f, 0.18f), 5.0f, 40);
  return breakable;
}

}  // namespace sv
