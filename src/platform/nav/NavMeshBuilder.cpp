/*
 * Bakes triangles into Detour tiles with Recast. Build corrects the settings, drops unusable
 * triangles, lays a square tile grid over the bounds in x and z, and sorts each triangle into the
 * tiles it can influence. TileBuilder then takes one tile at a time from voxels through regions
 * and contours to polygons and serialised bytes. Tiles are built independently, so each one also
 * rasterises a border of its neighbours' geometry to make the seams match. The grid size decides
 * how many bits remain for polygons, which limits what a single tile may hold.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace sv {
namespace {

// Detour packs tile, polygon and salt into 32 bits; the salt needs at least 10 of them.
constexpr int kTileAndPolyBits = 22;
// At most 16384 tiles, which still leaves 8 bits, or 256 polygons, for each tile.
constexpr int kMaxTileBits = 14;
// Must not exceed Detour's own limit of 6 vertices per polygon, or dtCreateNavMeshData refuses the
// tile.
constexpr int kVertsPerPoly = 6;

// Smallest number of bits that can count v items: 1 gives 0, 5 gives 3, 8 gives 3. v must not
// exceed 2^31, or the shift runs out of bits.
int CeilLog2(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// One overload for each Recast type lets a single alias own them all, so the early returns in
// Build free whatever exists by then.
struct RecastDelete {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDelete>;

/// The triangles that reach into one tile, flattened (nine floats each) as the rasteriser takes them.
struct TileTriangles {
  std::vector<float> Vertices;
  // One per triangle; 0 marks a surface that is solid but not walkable.
  std::vector<unsigned char> Areas;
};

// False for NaN and infinities too.
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// Holds what is common to all tiles of one mesh; Build adds only a tile's bounds and triangles, so
// one instance serves the whole grid.
class TileBuilder {
 public:
  TileBuilder(const NavMeshSettings& s, Vector3 origin, float geometryMinY, float geometryMaxY, int tileCells,
              int maxPolys)
      : s(s), origin(origin), minY(geometryMinY), maxY(geometryMaxY), maxPolys(maxPolys) {
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlope;
    // Voxel counts round towards caution: height and radius up, climb down. With cells 0.25 high,
    // a height of 1.8 becomes 8 cells and a climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / s.CellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / s.CellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / s.CellSize));
    // A result of 0 turns off the splitting of long edges.
    cfg.maxEdgeLen = static_cast<int>(s.EdgeMaxLength / s.CellSize);
    cfg.maxSimplificationError = s.EdgeMaxError;
    // Region sizes are given as the side of a square in cells, while Recast wants an area: 8
    // becomes 64.
    cfg.minRegionArea = static_cast<int>(s.RegionMinSize * s.RegionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.RegionMergeSize * s.RegionMergeSize);
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = tileCells;
    // Erosion eats walkableRadius cells inward from the edge of the raster; the border keeps that
    // loss outside the tile proper. A radius of 2 cells gives a border of 5, so a 64-cell tile is
    // rasterised 74 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    // Recast turns height sampling off at 0 and otherwise expects a distance of at least 0.9;
    // above that the setting counts in cells, so 6 with 0.3 m cells means 1.8 m.
    cfg.detailSampleDist = s.DetailSampleDistance < 0.9f ? 0.0f : s.CellSize * s.DetailSampleDistance;
    cfg.detailSampleMaxError = s.CellHeight * s.DetailSampleMaxError;
  }

  /// Metres the rasterised area of a tile reaches beyond its edge.
  float Border() const { return static_cast<float>(cfg.borderSize) * cfg.cs; }

  /// The baked tile, or empty bytes when it holds no polygon.
  std::vector<unsigned char> Build(int tx, int ty, const TileTriangles& tris) {
    // A copy, so the bounds written here do not leak into the shared configuration.
    rcConfig c = cfg;
    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    // With origin 0, tiles 32 m wide and a border of 1.5 m, tile 1 covers 30.5 to 65.5. ty counts
    // along z.
    c.bmin[0] = origin.x + tx * tileWidth - Border();
    c.bmin[1] = minY;
    c.bmin[2] = origin.z + ty * tileWidth - Border();
    c.bmax[0] = origin.x + (tx + 1) * tileWidth + Border();
    c.bmax[1] = maxY;
    c.bmax[2] = origin.z + (ty + 1) * tileWidth + Border();

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return {};
    const int count = static_cast<int>(tris.Areas.size());
    if (!rcRasterizeTriangles(&ctx, tris.Vertices.data(), tris.Areas.data(), count, *solid, c.walkableClimb))
      return {};
    // This filter goes first because it can make spans walkable again; run later, it would undo
    // the ledge filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf)) return {};
    // The compact copy replaces the heightfield, so its memory is released before the later stages
    // allocate theirs.
    solid.reset();
    // Pulls the walkable area back by the agent radius, so an agent's centre may follow the mesh
    // edge without its body entering a wall.
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return {};
    // rcBuildRegions grows its regions from this distance field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, c.borderSize, c.minRegionArea, c.mergeRegionArea)) return {};

    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset)) return {};
    if (cset->nconts == 0) return {};
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pmesh)) return {};
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, c.detailSampleDist, c.detailSampleMaxError, *dmesh))
      return {};
    if (pmesh->npolys == 0) return {};
    // Polygon references have only enough bits for maxPolys entries, so a fuller tile cannot be
    // addressed.
    if (pmesh->npolys > maxPolys) {
      Log::Error("nav: tile " + std::to_string(tx) + "," + std::to_string(ty) + " has " +
                 std::to_string(pmesh->npolys) + " polygons, more than the " + std::to_string(maxPolys) +
                 " a tile can hold; it is left out (use smaller tiles)");
      return {};
    }
    // A polygon's flags are its area's bit, so a query filter selects areas by flag.
    for (int i = 0; i < pmesh->npolys; ++i)
      pmesh->flags[i] = pmesh->areas[i] < 16 ? static_cast<unsigned short>(1u << pmesh->areas[i]) : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are the tile's own; c.bmin and
    // c.bmax would still include it.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    // Agent sizes go in as metres here, not as the rounded cell counts used above.
    p.walkableHeight = s.AgentHeight;
    p.walkableRadius = s.AgentRadius;
    p.walkableClimb = s.AgentMaxClimb;
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return {};
    // Detour allocated the block, so it is copied into the vector and given back with dtFree.
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
  }

 private:
  // Constructed with false, which switches off Recast's logging and timers.
  rcContext ctx{false};
  rcConfig cfg{};
  NavMeshSettings s;
  Vector3 origin;
  float minY;
  float maxY;
  int maxPolys;
};

}  // namespace

NavMeshSettings NavMeshBuilder::Checked(const NavMeshSettings& in) {
  const NavMeshSettings d;
  NavMeshSettings s = in;
  bool changed = false;
  // An out-of-range value falls back to the default instead of the nearest limit: a CellSize of 10
  // does not become 5.
  auto fix = [&](float& v, float def, float lo, float hi) {
    if (InRange(v, lo, hi)) return;
    v = def;
    changed = true;
  };
  fix(s.CellSize, d.CellSize, 0.05f, 5.0f);
  fix(s.CellHeight, d.CellHeight, 0.05f, 5.0f);
  fix(s.AgentHeight, d.AgentHeight, 0.1f, 20.0f);
  fix(s.AgentRadius, d.AgentRadius, 0.0f, 20.0f);
  fix(s.AgentMaxClimb, d.AgentMaxClimb, 0.0f, 20.0f);
  fix(s.AgentMaxSlope, d.AgentMaxSlope, 0.0f, 89.0f);
  // The limits depend on CellSize, so this must follow its check. Cells of 0.25 m allow tiles from
  // 1 m to 512 m.
  fix(s.TileSize, d.TileSize, 4.0f * s.CellSize, 2048.0f * s.CellSize);
  fix(s.RegionMinSize, d.RegionMinSize, 0.0f, 1000.0f);
  fix(s.RegionMergeSize, d.RegionMergeSize, 0.0f, 1000.0f);
  fix(s.EdgeMaxLength, d.EdgeMaxLength, 0.0f, 1000.0f);
  fix(s.EdgeMaxError, d.EdgeMaxError, 0.1f, 100.0f);
  fix(s.DetailSampleDistance, d.DetailSampleDistance, 0.0f, 100.0f);
  fix(s.DetailSampleMaxError, d.DetailSampleMaxError, 0.0f, 100.0f);
  if (changed) Log::Warning("nav: navigation-mesh settings out of range were replaced by their defaults");
  return s;
}

NavMeshData NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshSettings& requested) {
  const NavMeshSettings s = Checked(requested);
  NavMeshData out;
  out.CellHeight = s.CellHeight;

  // Keep the triangles whose indices are sound and find the bounds.
  const int vertexCount = static_cast<int>(geometry.Vertices.size());
  // Takes the smaller count, so neither array is read past its end: 7 indices with 3 areas give 2
  // triangles.
  const int triangleCount = std::min(geometry.TriangleCount(), static_cast<int>(geometry.Triangles.size() / 3));
  std::vector<int> good;
  good.reserve(static_cast<size_t>(triangleCount));
  // Starts inside out, so the first good vertex sets both bounds.
  Vector3 bmin{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  Vector3 bmax{Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  int dropped = 0;
  for (int t = 0; t < triangleCount; ++t) {
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const int i = geometry.Triangles[static_cast<size_t>(t * 3 + k)];
      // The index is tested before the vertex is read. Non-finite vertices are refused below
      // because they would ruin the bounds for the whole mesh.
      if (i < 0 || i >= vertexCount) {
        ok = false;
        break;
      }
      const Vector3 v = geometry.Vertices[static_cast<size_t>(i)];
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) ok = false;
    }
    if (!ok) {
      ++dropped;
      continue;
    }
    good.push_back(t);
    for (int k = 0; k < 3; ++k) {
      const Vector3 v = geometry.Vertices[static_cast<size_t>(geometry.Triangles[static_cast<size_t>(t * 3 + k)])];
      bmin = Vector3::Min(bmin, v);
      bmax = Vector3::Max(bmax, v);
    }
  }
  if (dropped > 0) Log::Warning("nav: " + std::to_string(dropped) + " triangles with bad vertices were left out");
  if (good.empty()) return out;

  // A tile must be a whole number of cells, so its width can differ from the setting: 10 m with
  // 0.3 m cells gives 33 cells, or 9.9 m.
  const int tileCells = static_cast<int>(std::round(s.TileSize / s.CellSize));
  const float tileWidth = static_cast<float>(tileCells) * s.CellSize;
  // At least one tile, since geometry that is flat along an axis has no extent there. An extent of
  // 25 m with 9.9 m tiles needs 3.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWidth)));
  const int tilesY = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWidth)));
  const int tileBits = CeilLog2(static_cast<unsigned>(tilesX) * static_cast<unsigned>(tilesY));
  if (tileBits > kMaxTileBits) {
    Log::Error("nav: the geometry spans " + std::to_string(tilesX) + " x " + std::to_string(tilesY) +
               " tiles, more than a mesh can address; use larger tiles");
    return out;
  }
  out.Origin = bmin;
  out.TileWidth = tileWidth;
  // Example: 3 x 2 tiles need 3 bits, giving 8 tile slots and 19 bits, or 524288 polygons, per
  // tile.
  out.MaxTiles = 1 << tileBits;
  out.MaxPolysPerTile = 1 << (kTileAndPolyBits - tileBits);

  TileBuilder builder(s, bmin, bmin.y - 1.0f, bmax.y + s.AgentHeight, tileCells, out.MaxPolysPerTile);
  const float cosSlope = std::cos(s.AgentMaxSlope * Mathf::Deg2Rad);

  // Each triangle goes to every tile its bounds (plus the tile border) reach.
  std::vector<TileTriangles> tiles(static_cast<size_t>(tilesX * tilesY));
  const float border = builder.Border();
  for (int t : good) {
    Vector3 v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = geometry.Vertices[static_cast<size_t>(geometry.Triangles[static_cast<size_t>(t * 3 + k)])];
    // The length is twice the triangle's area, and the test below keeps slivers of almost no area
    // from being divided by it. Taking the absolute n.y makes winding irrelevant. For a 45 degree
    // limit the ratio must reach about 0.707: a floor gives 1, a wall 0.
    Vector3 n = Vector3::Cross(v[1] - v[0], v[2] - v[0]);
    const float len = n.Magnitude();
    const bool walkable = len > 1e-9f && std::fabs(n.y) / len >= cosSlope;
    // Steep triangles stay in with area 0, so walls still block the space they occupy.
    const unsigned char area = walkable ? static_cast<unsigned char>(geometry.Areas[static_cast<size_t>(t)]) : 0;
    const Vector3 lo = Vector3::Min(v[0], Vector3::Min(v[1], v[2]));
    const Vector3 hi = Vector3::Max(v[0], Vector3::Max(v[1], v[2]));
    // With bmin.x at 0, 9.9 m tiles and a 1.5 m border, a triangle from x = 9 to 10 reaches from
    // 7.5 to 11.5 and so lands in tiles 0 and 1. The clamp covers reaches beyond the grid and
    // points exactly on its far edge.
    const int x0 = std::clamp(static_cast<int>(std::floor((lo.x - border - bmin.x) / tileWidth)), 0, tilesX - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((hi.x + border - bmin.x) / tileWidth)), 0, tilesX - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor((lo.z - border - bmin.z) / tileWidth)), 0, tilesY - 1);
    const int y1 = std::clamp(static_cast<int>(std::floor((hi.z + border - bmin.z) / tileWidth)), 0, tilesY - 1);
    for (int ty = y0; ty <= y1; ++ty) {
      for (int tx = x0; tx <= x1; ++tx) {
        // Row-major: ty picks the row. The loop that builds the tiles below must use the same
        // formula.
        TileTriangles& tile = tiles[static_cast<size_t>(ty * tilesX + tx)];
        for (const Vector3& p : v) tile.Vertices.insert(tile.Vertices.end(), {p.x, p.y, p.z});
        tile.Areas.push_back(area);
      }
    }
  }
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      const TileTriangles& tris = tiles[static_cast<size_t>(ty * tilesX + tx)];
      if (tris.Areas.empty()) continue;
      std::vector<unsigned char> bytes = builder.Build(tx, ty, tris);
      // Tiles without polygons are not stored, so each entry carries its own grid coordinates and
      // its place in the list says nothing about position.
      if (!bytes.empty()) out.Tiles.push_back({tx, ty, std::move(bytes)});
    }
  }
  return out;
}

}  // namespace sv
