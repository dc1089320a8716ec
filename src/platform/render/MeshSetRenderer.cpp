/*
 * Lists the mesh parts near a box through a uniform grid over x and z. Adding a part only marks
 * the grid stale; the next query lays it from the parts' bounds, then walks the cells under the
 * box. Grid, stamps and result list are mutable members changed inside const methods, so two
 * threads must not query the same set at once.
 */
#include "platform/render/MeshSetRenderer.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {
// A few parts a grid cell on average; a set of a few parts needs no grid at all.
constexpr float kPartsPerCell = 4.0f;
// Bounds the grid at 256 * 256 = 65536 cells, however long and thin the set is.
constexpr int kMaxCellsPerSide = 256;
}  // namespace

size_t MeshSetRenderer::Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, float lodDistance,
                            int lodIndexCount) {
  if (!material) material = std::make_shared<Material>();
  parts.push_back({std::move(mesh), std::move(material), lodDistance, lodIndexCount});
  gridStale = true;
  return parts.size() - 1;
}

void MeshSetRenderer::LayGrid() const {
  gridStale = false;
  std::vector<Vector3> lows(parts.size()), highs(parts.size());
  Vector3 lo(1e30f, 0, 1e30f), hi(-1e30f, 0, -1e30f);
  for (size_t i = 0; i < parts.size(); ++i) {
    // A part without vertices keeps its initial bounds; it still counts towards the extent and is
    // still listed in cells.
    if (parts[i].mesh && parts[i].mesh->VertexCount() > 0) parts[i].mesh->CachedBounds(lows[i], highs[i]);
    lo = Vector3::Min(lo, lows[i]);
    hi = Vector3::Max(hi, highs[i]);
  }
  const float width = std::max(hi.x - lo.x, 1.0f), depth = std::max(hi.z - lo.z, 1.0f);
  const float cells = std::max(1.0f, static_cast<float>(parts.size()) / kPartsPerCell);
  // Square cells sized for the wanted count: 400 parts over 1000 by 1000 want 100 cells, so each
  // is 100 wide.
  cellSize = std::max(std::sqrt(width * depth / cells), 1.0f);
  auto count = [&](float span) {
    return std::clamp(static_cast<int>(std::ceil(span / cellSize)), 1, kMaxCellsPerSide);
  };
  columns = count(width);
  rows = count(depth);
  // Rounding and the cap change the counts, so the size is derived again to make the grid span the
  // whole set. With a width of 10000 capped at 256 columns, cells grow to about 39.
  cellSize = std::max(width / static_cast<float>(columns), depth / static_cast<float>(rows));
  originX = lo.x;
  originZ = lo.z;

  auto span = [&](size_t i, int& c0, int& c1, int& r0, int& r1) {
    c0 = std::clamp(static_cast<int>((lows[i].x - originX) / cellSize), 0, columns - 1);
    c1 = std::clamp(static_cast<int>((highs[i].x - originX) / cellSize), 0, columns - 1);
    r0 = std::clamp(static_cast<int>((lows[i].z - originZ) / cellSize), 0, rows - 1);
    r1 = std::clamp(static_cast<int>((highs[i].z - originZ) / cellSize), 0, rows - 1);
  };
  // Counted first, then filled: two flat arrays rather than a vector per cell.
  cellStart.assign(static_cast<size_t>(columns * rows) + 1, 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    int c0, c1, r0, r1;
    span(i, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++cellStart[static_cast<size_t>(r * columns + c) + 1];
  }
  // Counts were stored one slot ahead, so the running sum turns them into start offsets: 0, 2, 0,
  // 3 becomes 0, 2, 2, 5, and the last entry is the total.
  for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
  cellParts.assign(cellStart.back(), 0);
  // A separate write cursor per cell, because cellStart must keep the offsets that queries read.
  std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
  for (size_t i = 0; i < parts.size(); ++i) {
    int c0, c1, r0, r1;
    span(i, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) cellParts[fill[static_cast<size_t>(r * columns + c)]++] = static_cast<uint32_t>(i);
  }
  cellParts.shrink_to_fit();
  stamp.assign(parts.size(), 0);
  query = 0;
}

const std::vector<uint32_t>& MeshSetRenderer::PartsNear(Vector3 min, Vector3 max) const {
  if (gridStale) LayGrid();
  found.clear();
  if (parts.empty()) return found;
  // Stamps avoid clearing a flag per part on each query. When the counter wraps to 0, old stamps
  // could match new query numbers, so they are wiped and counting restarts at 1.
  if (++query == 0) {
    std::fill(stamp.begin(), stamp.end(), 0u);
    query = 1;
  }
  const float x0 = (min.x - originX) / cellSize, x1 = (max.x - originX) / cellSize;
  const float z0 = (min.z - originZ) / cellSize, z1 = (max.z - originZ) / cellSize;
  // Tested before the casts, which truncate towards zero: -0.5 would otherwise land in cell 0.
  if (x1 < 0.0f || z1 < 0.0f || x0 >= static_cast<float>(columns) || z0 >= static_cast<float>(rows)) return found;
  const int c0 = std::max(0, static_cast<int>(x0)), c1 = std::min(columns - 1, static_cast<int>(x1));
  const int r0 = std::max(0, static_cast<int>(z0)), r1 = std::min(rows - 1, static_cast<int>(z1));
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const size_t cell = static_cast<size_t>(r * columns + c);
      for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
        const uint32_t part = cellParts[k];
        if (stamp[part] == query) continue;
        stamp[part] = query;
        found.push_back(part);
      }
    }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace sv
