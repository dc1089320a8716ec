#include "world/DriverCab.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "world/CityMeshBatch.h"

namespace sv {

namespace {

// Metres: the shell's panels and pillars, and the panes.
constexpr float kPanel = 0.03f;
constexpr float kPillar = 0.08f;
constexpr float kPane = 0.02f;
// Shares of the cab's height: the roof's thickness, and the sill's lowest and highest place.
constexpr float kRoof = 0.07f;
constexpr float kLowestSill = 0.35f;
constexpr float kHighestSill = 0.65f;

void Panel(GameObject& parent, const char* name, Vector3 centre, Vector3 size,
           const std::shared_ptr<Material>& paint) {
  GameObject* go = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
  go->SetLayer(parent.Layer());
  go->GetTransform().SetLocalPosition(centre);
  go->AddComponent<MeshRenderer>(Mesh::Box(size), paint);
}

// Four thin walls of a box's outline, `min`..`max` in its object's axes.
std::shared_ptr<Mesh> Hollow(Vector3 min, Vector3 max, float wall) {
  static const std::shared_ptr<Mesh> unit = Mesh::Box();
  const Vector3 size = max - min, c = (min + max) * 0.5f;
  CityMeshBatch batch;
  for (float side : {-1.0f, 1.0f}) {
    batch.Add(*unit, {c.x + side * (size.x - wall) * 0.5f, c.y, c.z}, {wall, size.y, size.z}, Color::white());
    batch.Add(*unit, {c.x, c.y, c.z + side * (size.z - wall) * 0.5f}, {size.x, size.y, wall}, Color::white());
  }
  return batch.Take();
}

// The livery band, hollowed; returns its top in the cab's axes (none when the vehicle has no band).
std::optional<float> HollowLivery(GameObject& container, const Transform& cab) {
  Transform* livery = container.GetTransform().Find("Model/Livery");
  MeshRenderer* band = livery ? livery->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
  if (!band || !band->GetMesh()) return std::nullopt;
  Vector3 min, max;
  band->GetMesh()->Bounds(min, max);
  band->SetMesh(Hollow(min, max, kPanel));
  return cab.InverseTransformPoint(livery->TransformPoint(max)).y;
}

}  // namespace

std::optional<CabBox> FindCab(GameObject& container) {
  Transform* cab = container.GetTransform().Find("Model/Cab");
  if (!cab) return std::nullopt;
  const MeshRenderer* box = cab->GetGameObject().GetComponent<MeshRenderer>();
  if (!box || !box->GetMesh()) return std::nullopt;
  Vector3 min, max;
  box->GetMesh()->Bounds(min, max);
  return CabBox{&cab->GetGameObject(), max - min};
}

Vector3 GlazeCab(const CabBox& c, GameObject& container) {
  GameObject& cab = *c.Cab;
  const float w = c.Size.x, h = c.Size.y, d = c.Size.z;
  // The windows start where the band round the body ends, so it reads as the doors' lower edge.
  const float liveryTop = HollowLivery(container, cab.GetTransform()).value_or(-h * 0.5f);
  const float sill = std::clamp(liveryTop, -h * 0.5f + h * kLowestSill, -h * 0.5f + h * kHighestSill);
  const float roof = h * 0.5f - h * kRoof, band = roof - sill, low = -h * 0.5f;

  auto* box = cab.GetComponent<MeshRenderer>();
  const std::shared_ptr<Material> paint = box->GetMaterial();
  box->SetEnabled(false);
  // The painted-on windows of the solid box go with it.
  for (const char* painted : {"Windscreen", "SideWindows"})
    if (Transform* t = cab.GetTransform().Find(painted)) t->GetGameObject().SetActive(false);

  GameObject* shell = cab.GetScene().CreateGameObject("CabShell", &cab.GetTransform());
  shell->SetLayer(cab.Layer());
  shell->GetTransform().SetLocalPosition({0.0f, (low + sill) * 0.5f, 0.0f});
  shell->AddComponent<MeshRenderer>(
      Hollow({-w * 0.5f, (low - sill) * 0.5f, -d * 0.5f}, {w * 0.5f, (sill - low) * 0.5f, d * 0.5f}, kPanel),
      paint);
  Panel(cab, "CabFloor", {0.0f, low + kPanel * 0.5f, 0.0f}, {w, kPanel, d}, paint);
  Panel(cab, "CabRoof", {0.0f, (roof + h * 0.5f) * 0.5f, 0.0f}, {w, h * kRoof, d}, paint);
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      Panel(cab, "Pillar", {x * (w - kPillar) * 0.5f, sill + band * 0.5f, z * (d - kPillar) * 0.5f},
            {kPillar, band, kPillar}, paint);
  const auto glass = Material::Flat({0.55f, 0.68f, 0.78f, 0.28f});
  Panel(cab, "Windscreen", {0.0f, sill + band * 0.5f, (d - kPane) * 0.5f}, {w - 2 * kPillar, band, kPane},
        glass);
  for (float x : {-1.0f, 1.0f})
    Panel(cab, "SideWindow", {x * (w - kPane) * 0.5f, sill + band * 0.5f, 0.0f},
          {kPane, band, d - 2 * kPillar}, glass);
  Panel(cab, "Dashboard", {0.0f, sill - 0.09f, d * 0.5f - 0.2f}, {w - 2 * kPanel, 0.18f, 0.34f},
        Material::Flat({0.12f, 0.12f, 0.13f, 1.0f}));
  // The left-hand seat, a little behind the cab's middle, head and shoulders above the sill.
  return {-w * 0.225f, sill + band * 0.6f, -d * 0.12f};
}

}  // namespace sv
