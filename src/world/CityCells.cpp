/*
 * Collects a city's static geometry in a square grid of cells and turns each cell's share into
 * renderer meshes. Callers fill batches through Batch and queue buildings through AddBuilding;
 * PackProps can then pack props and lamp heads early, and Emit hands the meshes to two mesh-set
 * renderers. Buildings and props are split further into quarters of a cell. Emit clears the
 * building lists and moves the packed meshes out, so it belongs last, after all filling.
 */
#include "world/CityCells.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshSetRenderer.h"

namespace sv {

namespace {
// About this many metres a cell: a few of them fill the view out to the fog.
constexpr float kCellSize = 280.0f;
}  // namespace

CityCells::CityCells(const CityLayout& layout) {
  // The cell count is rounded and the size derived from it, so whole cells cover the map exactly:
  // 1000 m gives 3.57, so 4 cells of 250 m a side. A map under half a cell would round to 0, hence
  // the minimum of 1.
  perSide = std::max(1, static_cast<int>(std::lround(layout.GroundSize / kCellSize)));
  size = layout.GroundSize / static_cast<float>(perSide);
  half = layout.HalfSize();
  cells.resize(static_cast<size_t>(perSide * perSide));
  for (size_t i = 0; i < materials.size(); ++i) materials[i] = MaterialFor(static_cast<CityMaterial>(i));
}

int CityCells::CellOf(Vector2 p) const {
  // Points on or past the edge fall into the border cell: with half 500 and size 250, v = 500
  // gives 4, clamped to 3.
  auto axis = [&](float v) { return std::clamp(static_cast<int>(std::floor((v + half) / size)), 0, perSide - 1); };
  return axis(p.y) * perSide + axis(p.x);
}

// The inverse of CellOf, row by row along z: with 4 cells a side of 250 m, index 6 is column 2,
// row 1, so its corner is x = 0, z = -250.
CityRect CityCells::Area(int index) const {
  const float x = -half + size * static_cast<float>(index % perSide);
  const float z = -half + size * static_cast<float>(index / perSide);
  return {{x, z}, {x + size, z + size}};
}

int CityCells::QuarterOf(Vector2 p) const {
  const CityRect a = Area(CellOf(p));
  const Vector2 c = a.Center();
  // Bit 0 is the upper half in x, bit 1 the upper half in z; a point on a centre line counts as
  // upper.
  return (p.y >= c.y ? 2 : 0) + (p.x >= c.x ? 1 : 0);
}

CityMeshBatch& CityCells::Batch(Vector2 at, CityMaterial material) {
  Cell& cell = cells[static_cast<size_t>(CellOf(at))];
  if (material == CityMaterial::Props) return cell.props[static_cast<size_t>(QuarterOf(at))];
  return cell.batches[static_cast<size_t>(material)];
}

void CityCells::AddBuilding(const CityBuilding& building, float base) {
  // The centre alone picks the cell and quarter, so a building reaching over a border stays whole
  // in one mesh.
  Cell& cell = cells[static_cast<size_t>(CellOf(building.Center))];
  cell.buildings[static_cast<size_t>(QuarterOf(building.Center))].push_back({building, base});
}

// Call once, when props and lamps are complete: a second call after more were added would replace
// the meshes packed first. Empty quarters keep a null mesh, which Emit skips.
void CityCells::PackProps() {
  for (Cell& cell : cells) {
    for (size_t q = 0; q < 4; ++q)
      if (!cell.props[q].Empty()) cell.packedProps[q] = cell.props[q].TakePacked();
    CityMeshBatch& lamps = cell.batches[static_cast<size_t>(CityMaterial::LampHeads)];
    if (!lamps.Empty()) cell.packedLampHeads = lamps.TakePacked();
  }
}

int CityCells::Emit(Scene& scene, Transform& root) {
  int renderers = 0;
  // Two components for the whole city: the cells in the world's frame, and the east-west roads in a
  // frame turned a quarter turn.
  GameObject* cellsObject = scene.CreateGameObject("Cells", &root);
  auto* flat = cellsObject->AddComponent<MeshSetRenderer>();
  GameObject* turnedObject = scene.CreateGameObject("EastWest", &cellsObject->GetTransform());
  // Undoes the swapped coordinates CityBuilder gives east-west roads: a road centred at x 120, z
  // 40 is batched at (-40, 120) and this turn brings it back.
  turnedObject->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  auto* turned = turnedObject->AddComponent<MeshSetRenderer>();
  for (size_t i = 0; i < cells.size(); ++i) {
    Cell& cell = cells[i];
    std::array<CityMeshBatch, 4> walls;
    // Stays 0 for a quarter without a tall building.
    std::array<int, 4> lodIndices{};
    for (size_t q = 0; q < 4; ++q) {
      auto& buildings = cell.buildings[q];
      // Tallest first, so the tall buildings' indices form an unbroken run at the start of the
      // mesh. Equal heights keep the order they were added in.
      std::stable_sort(buildings.begin(), buildings.end(),
                       [](const auto& a, const auto& b) { return a.first.Size.y > b.first.Size.y; });
      // A pitched roof turns red when the tint's red exceeds its blue by more than 0.2: 0.8
      // against 0.5 is red, 0.6 against 0.5 grey. A flat roof is the wall tint at 70 percent.
      for (const auto& [b, base] : buildings) {
        // Tile roofs on houses, tar and gravel on the rest.
        const Color roof = b.Roof > 0.0f ? (b.Tint.r > b.Tint.b + 0.2f ? Color(0.42f, 0.22f, 0.18f) : Color(0.34f, 0.35f, 0.39f))
                                         : Color(b.Tint.r * 0.7f, b.Tint.g * 0.7f, b.Tint.b * 0.7f);
        walls[q].AddBuilding({b.Center.x, base, b.Center.y}, b.Size, b.Roof, b.Tint, roof);
        // Read after the building is added, so the count includes it. Heights 40, 30, 12 with a
        // limit of 20 leave the count as it stood after the second.
        if (b.Size.y >= kTallBuilding) lodIndices[q] = static_cast<int>(walls[q].IndexCount());
      }
      buildings.clear();
    }
    auto addMesh = [&](MeshSetRenderer& set, std::shared_ptr<Mesh> mesh, CityMaterial material, float lod, int keep) {
      // Skipped meshes are not counted, so the result matches what the renderers were given.
      if (!mesh || mesh->VertexCount() == 0) return;
      set.Add(std::move(mesh), materials[static_cast<size_t>(material)], lod, keep);
      ++renderers;
    };
    // Packed: only the renderer reads it, and only while it is in view.
    auto add = [&](MeshSetRenderer& set, CityMeshBatch& batch, CityMaterial material, float lod, int keep) {
      if (!batch.Empty()) addMesh(set, batch.TakePacked(), material, lod, keep);
    };
    for (size_t q = 0; q < 4; ++q) {
      add(*flat, walls[q], CityMaterial::Buildings, kLodDistance, lodIndices[q]);
      addMesh(*flat, std::move(cell.packedProps[q]), CityMaterial::Props, kPropDistance, 0);
      // Props batched after PackProps are still here and go out as a second mesh.
      add(*flat, cell.props[q], CityMaterial::Props, kPropDistance, 0);
    }
    for (size_t m = 0; m < cell.batches.size(); ++m) {
      const auto material = static_cast<CityMaterial>(m);
      if (material == CityMaterial::LampHeads) addMesh(*flat, std::move(cell.packedLampHeads), material, kPropDistance, 0);
      // Only the east-west roads go to the turned frame; anything else there would land in the
      // wrong place. Lamp heads left unpacked keep the same distance as packed ones.
      add(material == CityMaterial::RoadsEastWest ? *turned : *flat, cell.batches[m], material,
          material == CityMaterial::LampHeads ? kPropDistance : 0.0f, 0);
    }
  }
  return renderers;
}

std::shared_ptr<Material> CityCells::MaterialFor(CityMaterial material) {
  // The same grey as CityBuilder's junctions and town ground; change them together or the roads
  // will stand out.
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
      // Wall and roof colours come from the vertices, which lets differently tinted buildings
      // share one mesh and material.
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
    // Count only sizes the list; it falls through to the plain vertex-colour material below.
    case CityMaterial::Count: break;
  }
  return Material::VertexColors();
}

}  // namespace sv
