#pragma once
// The city cut into square district cells for drawing: each cell gathers its static geometry into one
// mesh per material, so drawing costs at most one call per material per visible cell however large the
// map, and the renderer culls whole cells by their bounds. The two heaviest, buildings and props, are
// gathered by quarter cell, so what lies outside the view in a cell that is partly in it is left out
// too. Buildings are kept aside until the cell is emitted, then laid tallest first, so a far quarter
// draws its tall buildings and drops the small ones (the renderer's level of detail on an index prefix).

#include <array>
#include <memory>
#include <vector>

#include "maps/CityLayout.h"
#include "platform/render/Material.h"
#include "world/CityMeshBatch.h"

namespace sv {

class Scene;
class Transform;

enum class CityMaterial {
  Plain,            ///< Vertex colours: ground, pavements, junctions, bridges, walls.
  Props,            ///< Vertex colours: trees and lamp posts, left out far away.
  RoadsNorthSouth,  ///< Road markings, in the cell's own frame.
  RoadsEastWest,    ///< Road markings, in a frame turned a quarter turn: local (x, z) = world (-z, x).
  Crossings,        ///< Zebra stripes across u.
  Buildings,        ///< Vertex colours with windows.
  LampHeads,        ///< Glowing.
  Water,            ///< Blended.
  HospitalWalls,
  HospitalCross,
  Glass,
  Bay,              ///< Yellow hatching of a drop-off bay.
  Count
};

class CityCells {
 public:
  /// Beyond this, a cell draws only its tall buildings, metres.
  static constexpr float kLodDistance = 260.0f;
  /// Buildings at least this tall stay drawn far away, metres.
  static constexpr float kTallBuilding = 12.0f;
  /// Beyond this, a cell's trees and lamps are left to the fog, metres.
  static constexpr float kPropDistance = 200.0f;

  explicit CityCells(const CityLayout& layout);

  int PerSide() const { return perSide; }
  /// The cell a point falls in, clamped to the map.
  int CellOf(Vector2 p) const;
  /// The square of cell `index`.
  CityRect Area(int index) const;
  CityMeshBatch& Batch(Vector2 at, CityMaterial material);
  /// A building standing on `base` metres; drawn with the Buildings material.
  void AddBuilding(const CityBuilding& building, float base);

  /// Packs every cell's trees and lamps now, once all of them are in: the town's largest batch is then
  /// not held unpacked while the rest is gathered. Later props join the cell's meshes at Emit.
  void PackProps();

  /// Every cell's meshes, one per material it uses (one per quarter for buildings and props), into two
  /// MeshSetRenderers under `root`. Returns how many meshes there are.
  int Emit(Scene& scene, Transform& root);

  static std::shared_ptr<Material> MaterialFor(CityMaterial material);

 private:
  struct Cell {
    std::array<CityMeshBatch, static_cast<size_t>(CityMaterial::Count)> batches;
    /// By quarter, south-west first.
    std::array<CityMeshBatch, 4> props;
    std::array<std::vector<std::pair<CityBuilding, float>>, 4> buildings;
    std::array<std::shared_ptr<Mesh>, 4> packedProps;
    std::shared_ptr<Mesh> packedLampHeads;
  };
  int QuarterOf(Vector2 p) const;
  int perSide = 1;
  float size = 0.0f;
  float half = 0.0f;
  std::vector<Cell> cells;
  std::array<std::shared_ptr<Material>, static_cast<size_t>(CityMaterial::Count)> materials;
};

}  // namespace sv
