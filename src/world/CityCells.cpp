#include "world/CityCells.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"

namespace sv {

namespace {
// About this many metres a cell: a few of them fill the view out to the fog.
constexpr float kCellSize = 280.0f;
}  // namespace

CityCells::CityCells(const CityLayout& layout) {
  perSide = std::max(1, static_cast<int>(std::lround(layout.GroundSize / kCellSize)));
  size = layout.GroundSize / static_cast<float>(perSide);
  half = layout.HalfSize();
  cells.resize(static_cast<size_t>(perSide * perSide));
  for (size_t i = 0; i < materials.size(); ++i) materials[i] = MaterialFor(static_cast<CityMaterial>(i));
}

int CityCells::CellOf(Vector2 p) const {
  auto axis = [&](float v) { return std::clamp(static_cast<int>(std::floor((v + half) / size)), 0, perSide - 1); };
  return axis(p.y) * perSide + axis(p.x);
}

CityRect CityCells::Area(int index) const {
  const float x = -half + size * static_cast<float>(index % perSide);
  const float z = -half + size * static_cast<float>(index / perSide);
  return {{x, z}, {x + size, z + size}};
}

CityMeshBatch& CityCells::Batch(Vector2 at, CityMaterial material) {
  return cells[static_cast<size_t>(CellOf(at))].batches[static_cast<size_t>(material)];
}

void CityCells::AddBuilding(const CityBuilding& building, float base) {
  cells[static_cast<size_t>(CellOf(building.Center))].buildings.push_back({building, base});
}

int CityCells::Emit(Scene& scene, Transform& root) {
  int renderers = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    Cell& cell = cells[i];
    int lodIndices = 0;
    if (!cell.buildings.empty()) {
      std::stable_sort(cell.buildings.begin(), cell.buildings.end(),
                       [](const auto& a, const auto& b) { return a.first.Size.y > b.first.Size.y; });
      CityMeshBatch& walls = cell.batches[static_cast<size_t>(CityMaterial::Buildings)];
      for (const auto& [b, base] : cell.buildings) {
        // Tile roofs on houses, tar and gravel on the rest.
        const Color roof = b.Roof > 0.0f ? (b.Tint.r > b.Tint.b + 0.2f ? Color(0.42f, 0.22f, 0.18f) : Color(0.34f, 0.35f, 0.39f))
                                         : Color(b.Tint.r * 0.7f, b.Tint.g * 0.7f, b.Tint.b * 0.7f);
        walls.AddBuilding({b.Center.x, base, b.Center.y}, b.Size, b.Roof, b.Tint, roof);
        if (b.Size.y >= kTallBuilding) lodIndices = static_cast<int>(walls.IndexCount());
      }
    }
    const bool any = std::any_of(cell.batches.begin(), cell.batches.end(), [](const CityMeshBatch& b) { return !b.Empty(); });
    if (!any) continue;
    const int x = static_cast<int>(i) % perSide, z = static_cast<int>(i) / perSide;
    GameObject* go = scene.CreateGameObject("Cell " + std::to_string(x) + "," + std::to_string(z), &root);
    GameObject* turned = nullptr;
    for (size_t m = 0; m < cell.batches.size(); ++m) {
      CityMeshBatch& batch = cell.batches[m];
      if (batch.Empty()) continue;
      GameObject* owner = go;
      if (static_cast<CityMaterial>(m) == CityMaterial::RoadsEastWest) {
        if (!turned) {
          turned = scene.CreateGameObject("EastWest", &go->GetTransform());
          turned->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        }
        owner = turned;
      }
      auto* renderer = owner->AddComponent<MeshRenderer>(batch.Take(), materials[m]);
      const auto material = static_cast<CityMaterial>(m);
      if (material == CityMaterial::Buildings) renderer->SetLod(kLodDistance, lodIndices);
      if (material == CityMaterial::Props || material == CityMaterial::LampHeads) renderer->SetLod(kPropDistance, 0);
      ++renderers;
    }
    cell.buildings.clear();
  }
  return renderers;
}

std::shared_ptr<Material> CityCells::MaterialFor(CityMaterial material) {
  const Color tarmac{0.23f, 0.23f, 0.25f, 1.0f};
  switch (material) {
    case CityMaterial::Plain:
    case CityMaterial::Props: return Material::VertexColors();
    case CityMaterial::RoadsNorthSouth:
    case CityMaterial::RoadsEastWest: {
      auto m = Material::Flat(tarmac);
      m->pattern = Material::Pattern::RoadMarkings;
      m->patternColor = {0.92f, 0.92f, 0.88f, 1.0f};
      m->patternScale = 6.0f;
      return m;
    }
    case CityMaterial::Crossings: {
      auto m = Material::Flat(tarmac);
      m->pattern = Material::Pattern::Stripes;
      m->patternColor = {0.92f, 0.92f, 0.88f, 1.0f};
      m->patternScale = 6.0f;
      return m;
    }
    case CityMaterial::Buildings: {
      auto m = Material::VertexColors();
      m->pattern = Material::Pattern::Windows;
      m->patternColor = {1.0f, 0.88f, 0.58f, 1.0f};
      m->patternScale = 3.2f;
      m->patternAmount = 0.22f;
      return m;
    }
    case CityMaterial::LampHeads: return Material::Emissive({1.0f, 0.93f, 0.72f, 1.0f});
    case CityMaterial::Water: return Material::Flat({0.16f, 0.38f, 0.56f, 0.82f});
    case CityMaterial::HospitalWalls: {
      auto m = Material::Flat({0.95f, 0.95f, 0.94f, 1.0f});
      m->pattern = Material::Pattern::Windows;
      m->patternColor = {0.70f, 0.86f, 1.0f, 1.0f};
      m->patternScale = 3.2f;
      m->patternAmount = 0.45f;
      // A little light of its own keeps the hospital white on its shaded sides too.
      m->emissive = {0.28f, 0.28f, 0.28f, 1.0f};
      return m;
    }
    case CityMaterial::HospitalCross: return Material::Emissive({0.86f, 0.06f, 0.08f, 1.0f});
    case CityMaterial::Glass: return Material::Flat({0.12f, 0.16f, 0.22f, 1.0f});
    case CityMaterial::Bay: {
      auto m = Material::Flat(tarmac);
      m->pattern = Material::Pattern::Stripes;
      m->patternColor = {0.96f, 0.80f, 0.10f, 1.0f};
      m->patternScale = 7.0f;
      return m;
    }
    case CityMaterial::Count: break;
  }
  return Material::VertexColors();
}

}  // namespace sv
