/*
 * Builds a driver figure and then fits a steering wheel to its hands, not the hands to a wheel.
 * The figure is first moved so that its eyes meet the requested point; only then are the palms
 * read, and their positions give the wheel's centre, radius and tilt. The wheel's parts are
 * generated meshes hung under one transform, so turning that transform turns them together.
 * Whatever could not be built stays null in the returned struct.
 */
#include "player/DriverSeatBuilder.h"

#include <cmath>
#include <memory>

#include "people/HumanBones.h"
#include "people/PeopleLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/SteeringWheelVisual.h"
#include "platform/vehicle/VehicleController.h"
#include "player/DriveyTootToot.h"

namespace sv {

namespace {

// The rim's tube, the column's rake from the vertical and the palm's centre on the hand bone.
constexpr float kRimTube = 0.018f;
constexpr float kColumnRakeDegrees = 5.0f;
const Vector3 kPalmOnHand{0.0f, -0.07f, 0.0f};
// Between the eyes on the head bone (the figure's eye boxes).
const Vector3 kEyesOnHead{0.0f, 0.19f, 0.12f};

// A ring of `radius` in the xy plane with a round tube, facing out.
std::shared_ptr<Mesh> Torus(float radius, float tube, int segments, int sides) {
  auto m = std::make_shared<Mesh>();
  // Both loops include their end value, so the seam's vertices are stored twice and the rows need
  // no wrap-around. With 32 segments and 8 sides that makes 33 rows of 9, or 297 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
    const Vector3 out{std::cos(u), std::sin(u), 0.0f};
    for (int j = 0; j <= sides; ++j) {
      const float v = static_cast<float>(j) / static_cast<float>(sides) * 2.0f * Mathf::PI;
      const Vector3 normal = out * std::cos(v) + Vector3::forward() * std::sin(v);
      m->positions.push_back(out * radius + normal * tube);
      m->normals.push_back(normal);
    }
  }
  const auto row = static_cast<uint32_t>(sides + 1);
  auto addFacingOut = [&](uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 face = Vector3::Cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]);
    // Swaps two corners when the triangle's face points against the vertex normal, so the winding
    // agrees with the normals whichever order the caller passes.
    if (Vector3::Dot(face, m->normals[a]) < 0.0f) std::swap(b, c);
    m->indices.insert(m->indices.end(), {a, b, c});
  };
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
      // Corners a and b lie at the same place on the tube in neighbouring rows. Each cell becomes
      // two triangles, 512 for 32 by 8.
      const uint32_t a = i * row + j, b = (i + 1) * row + j;
      addFacingOut(a, b, b + 1);
      addFacingOut(a, b + 1, a + 1);
    }
  return m;
}

void Part(Scene& scene, Transform& parent, const char* name, std::shared_ptr<Mesh> mesh,
          const std::shared_ptr<Material>& material, Vector3 position,
          Quaternion rotation = Quaternion::Identity()) {
  GameObject* go = scene.CreateGameObject(name, &parent);
  // The new object is given its parent's layer explicitly, so that the parts share the layer of
  // the seat.
  go->SetLayer(parent.GetGameObject().Layer());
  go->GetTransform().SetLocalPosition(position);
  go->GetTransform().SetLocalRotation(rotation);
  go->AddComponent<MeshRenderer>(std::move(mesh), material);
}

// Rim, three spokes, hub and the column running into the dashboard, in the wheel's frame.
void DressWheel(Scene& scene, Transform& wheel, float radius) {
  const auto dark = Material::Flat({0.08f, 0.08f, 0.09f, 1.0f});
  const auto trim = Material::Flat({0.45f, 0.46f, 0.5f, 1.0f});
  Part(scene, wheel, "Rim", Torus(radius, kRimTube, 32, 8), dark, Vector3::zero());
  Part(scene, wheel, "Hub", Mesh::Cylinder(0.06f, 0.05f, 16), trim, {0, 0, 0.01f},
       Quaternion::Euler(90.0f, 0.0f, 0.0f));
  for (float angle : {90.0f, -90.0f, 180.0f}) {
    const float a = angle * Mathf::Deg2Rad;
    // A spoke is as long as the radius and centred halfway out, so it reaches from the wheel's
    // centre to the rim: with radius 0.2 its middle is at 0.1 and it spans 0 to 0.2. The angles
    // leave the local +x side open.
    const Vector3 middle = Vector3(std::cos(a), std::sin(a), 0.0f) * (radius * 0.5f);
    Part(scene, wheel, "Spoke", Mesh::Box({radius, 0.025f, 0.012f}), dark, middle + Vector3(0, 0, 0.01f),
         Quaternion::Euler(0.0f, 0.0f, angle));
  }
  Part(scene, wheel, "Column", Mesh::Cylinder(0.03f, 0.4f, 10), dark, {0, 0, 0.22f},
       Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

}  // namespace

DriverSeat BuildDriverSeat(Scene& scene, Transform& seat, const PeopleLibrary& people, std::string_view look,
                           std::optional<Vector3> eyes) {
  DriverSeat out;
  out.Driver = people.Build(scene, &seat, "DriverFigure", look, PeopleNames::DriverController);
  if (!out.Driver.Root) return out;
  if (const Transform* head = out.Driver.Bones->Bone(HumanBones::Head); head && eyes) {
    Transform& root = out.Driver.Root->GetTransform();
    // Moves the root by the gap between the wanted and the present eye point: eyes wanted at
    // height 1.2 but found at 1.5 lower the figure by 0.3. This has to precede the palm
    // measurements, which are in world space.
    root.SetPosition(root.Position() + *eyes - head->TransformPoint(kEyesOnHead));
  }
  const Transform* left = out.Driver.Bones->Bone(HumanBones::HandL);
  const Transform* right = out.Driver.Bones->Bone(HumanBones::HandR);
  // Without both hands there is nothing to fit a wheel to, so the figure is returned alone.
  if (!left || !right) return out;

  // The rim runs through both palms as the driving pose holds them; its column rakes forward and down.
  const Vector3 palmL = left->TransformPoint(kPalmOnHand), palmR = right->TransformPoint(kPalmOnHand);
  const Vector3 across = (palmR - palmL).Normalized();
  const Vector3 raked =
      seat.TransformDirection(Quaternion::Euler(kColumnRakeDegrees, 0.0f, 0.0f) * Vector3::forward());
  // Takes out the part of the raked direction that runs along the line between the palms. The
  // column is then perpendicular to that line, which puts both palms in the plane of the rim even
  // when one hand is further forward.
  const Vector3 column = (raked - across * Vector3::Dot(raked, across)).Normalized();
  // The palms are opposite ends of a diameter: 0.36 m apart gives a radius of 0.18.
  out.RimRadius = Vector3::Distance(palmL, palmR) * 0.5f;

  GameObject* wheel = scene.CreateGameObject("SteeringWheel", &seat);
  wheel->SetLayer(seat.GetGameObject().Layer());
  // The up vector is built from the column and the palm line, so the wheel's local +x points at
  // the right palm.
  wheel->GetTransform().SetPositionAndRotation(
      (palmL + palmR) * 0.5f, Quaternion::LookRotation(column, Vector3::Cross(column, across)));
  DressWheel(scene, wheel->GetTransform(), out.RimRadius);
  out.Wheel = &wheel->GetTransform();
  out.WheelVisual = wheel->AddComponent<SteeringWheelVisual>();
  out.Arms = out.Driver.Root->AddComponent<DriveyTootToot>();
  return out;
}

}  // namespace sv
