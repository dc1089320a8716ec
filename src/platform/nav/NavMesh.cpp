/*
 * Turns baked tile data into a live Detour mesh and answers position, edge and path queries on it.
 * Build, FromData and LoadOrBuild all end in Create, which loads the tiles and then prepares the
 * search state. Queries convert the filter, snap their input points to a polygon and pass that
 * polygon's reference on to the actual search. They are const yet share the one dtNavMeshQuery,
 * whose working memory each search overwrites.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/nav/NavQueryDetour.h"

namespace sv {
namespace {

// Size of the node pool a path search may use; a search that runs out of nodes ends with a partial
// path.
constexpr int kQueryNodes = 8192;
// Caps both the polygons of a path and the corners drawn from it.
constexpr int kMaxPathPolys = 2048;
// How far an edge or path query looks for the polygon under its end points.
constexpr float kSnapAcross = 2.0f;
// Larger than the reach across, so a point well above or below the surface still finds the ground
// under it.
constexpr float kSnapUpDown = 4.0f;

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl, NavMeshData data) : impl(std::move(impl)), data(std::move(data)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::FromData(const NavMeshData& data) {
  std::string error;
  auto mesh = Create(data, error);
  if (!mesh) Log::Error("nav: " + error);
  return mesh;
}

// Returns null with the reason in error. Detour objects made before a failure are released with
// impl.
std::unique_ptr<NavMesh> NavMesh::Create(const NavMeshData& data, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->mesh = dtAllocNavMesh();
  impl->query = dtAllocNavMeshQuery();
  // Set in advance for both allocation failures. It also remains after success, so callers must
  // test the returned pointer, not the text.
  error = "out of memory";
  if (!impl->mesh || !impl->query) return nullptr;
  dtNavMeshParams params{};
  params.orig[0] = data.Origin.x;
  params.orig[1] = data.Origin.y;
  params.orig[2] = data.Origin.z;
  // Detour divides by the tile size to locate tiles, so a width of zero or less, as empty data may
  // carry, becomes 1.
  params.tileWidth = data.TileWidth > 0.0f ? data.TileWidth : 1.0f;
  // Detour's tile height is the extent along z, not the vertical one; tiles are square.
  params.tileHeight = params.tileWidth;
  params.maxTiles = data.MaxTiles;
  params.maxPolys = data.MaxPolysPerTile;
  if (dtStatusFailed(impl->mesh->init(&params))) {
    error = "the mesh's tile grid is not usable";
    return nullptr;
  }
  for (const NavTileData& tile : data.Tiles) {
    // Detour keeps (and frees) its own copy of each tile.
    const int size = static_cast<int>(tile.Bytes.size());
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::memcpy(copy, tile.Bytes.data(), tile.Bytes.size());
    // DT_TILE_FREE_DATA passes ownership of the copy to the mesh only when addTile succeeds. After
    // a failure it is still ours, hence the dtFree below.
    if (dtStatusFailed(impl->mesh->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      error = "tile " + std::to_string(tile.X) + "," + std::to_string(tile.Y) + " does not fit the mesh";
      return nullptr;
    }
  }
  // The query keeps a pointer to the mesh, so both live in the same Impl.
  if (dtStatusFailed(impl->query->init(impl->mesh, kQueryNodes))) {
    error = "the mesh's search state cannot be made";
    return nullptr;
  }
  // The constructor is private, which rules out make_unique. The data is copied, so the caller's
  // object may go away afterwards.
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl), data));
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings) {
  return FromData(NavMeshBuilder::Build(geometry, settings));
}

std::unique_ptr<NavMesh> NavMesh::LoadOrBuild(const NavGeometry& geometry, const NavMeshSettings& settings,
                                              const std::filesystem::path& cacheDir, std::string_view name) {
  // Settings are corrected before the key is made, so an out-of-range value and the default that
  // replaces it lead to the same key.
  const NavMeshSettings checked = NavMeshBuilder::Checked(settings);
  const uint64_t key = NavMeshCache::ContentKey(geometry, checked);
  const std::filesystem::path file = cacheDir / (std::string(name) + ".navcache");
  if (std::optional<NavMeshData> cached = NavMeshCache::Read(file, key)) {
    std::string error;
    // A file that reads back can still hold tiles Detour refuses; in that case control falls
    // through to the rebuild, which overwrites it.
    if (auto mesh = Create(*cached, error)) return mesh;
    Log::Warning("nav: the cached mesh " + file.string() + " is damaged (" + error + "); it will be rebuilt");
  }
  auto mesh = Build(geometry, checked);
  // A failed build is not cached, so the next call tries again.
  if (mesh) NavMeshCache::Write(file, key, mesh->Data());
  return mesh;
}

bool NavMesh::SamplePosition(Vector3 source, float maxDistance, const NavQueryFilter& filter,
                             NavMeshHit& hit) const {
  hit = {};
  // Written as a negation so that NaN is rejected along with zero and negative distances.
  if (!(maxDistance > 0.0f)) return false;
  const dtQueryFilter f = ToDetour(filter);
  const float center[3] = {source.x, source.y, source.z};
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(impl->query->findNearestPoly(center, extents, &f, &ref, nearest)) || ref == 0) return false;
  const Vector3 p{nearest[0], nearest[1], nearest[2]};
  const float d = Vector3::Distance(p, source);
  // The search volume is a box, whose corners lie about 1.73 times maxDistance away, so the true
  // distance has to be checked as well.
  if (d > maxDistance) return false;
  hit.Position = p;
  hit.Distance = d;
  hit.Hit = true;
  return true;
}

bool NavMesh::FindClosestEdge(Vector3 source, const NavQueryFilter& filter, NavMeshHit& hit,
                              float searchRadius) const {
  hit = {};
  if (!(searchRadius > 0.0f)) return false;
  const dtQueryFilter f = ToDetour(filter);
  const float center[3] = {source.x, source.y, source.z};
  const float extents[3] = {kSnapAcross, kSnapUpDown, kSnapAcross};
  dtPolyRef ref = 0;
  float onMesh[3];
  if (dtStatusFailed(impl->query->findNearestPoly(center, extents, &f, &ref, onMesh)) || ref == 0) return false;
  float distance = 0.0f;
  float wall[3] = {NAN, NAN, NAN};
  float normal[3];
  // The search runs outward from the snapped point and stops at polygons the filter leaves out,
  // which is how their borders count as walls.
  if (dtStatusFailed(impl->query->findDistanceToWall(ref, onMesh, searchRadius, &f, &distance, wall, normal)))
    return false;
  // Nothing within the radius leaves the wall point unset and the distance at the radius.
  if (std::isnan(wall[0]) || distance >= searchRadius) return false;
  hit.Position = {wall[0], wall[1], wall[2]};
  // Points horizontally from the wall back towards the snapped point: a wall at x = 3 and a point
  // at x = 5 with equal z give (1, 0, 0).
  Vector3 away{onMesh[0] - wall[0], 0.0f, onMesh[2] - wall[2]};
  hit.Normal = away.Normalized();
  // Measured from the caller's point, not the snapped one, so with a height difference it can
  // exceed searchRadius.
  hit.Distance = Vector3::Distance(hit.Position, source);
  hit.Hit = true;
  return true;
}

NavPath NavMesh::CalculatePath(Vector3 from, Vector3 to, const NavQueryFilter& filter) const {
  NavPath path;
  const dtQueryFilter f = ToDetour(filter);
  const float extents[3] = {kSnapAcross, kSnapUpDown, kSnapAcross};
  const float a[3] = {from.x, from.y, from.z};
  const float b[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (dtStatusFailed(impl->query->findNearestPoly(a, extents, &f, &startRef, start)) || !startRef) return path;
  if (dtStatusFailed(impl->query->findNearestPoly(b, extents, &f, &endRef, end)) || !endRef) return path;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int polyCount = 0;
  if (dtStatusFailed(impl->query->findPath(startRef, endRef, start, end, &f, polys.data(), &polyCount,
                                           kMaxPathPolys)) ||
      polyCount == 0)
    return path;
  // Detour also succeeds when the goal cannot be reached, returning the way to the polygon closest
  // to it. Only a last polygon equal to endRef means the path arrives.
  path.Complete = polys[static_cast<size_t>(polyCount - 1)] == endRef;
  if (!path.Complete) {
    // Steer for the point of the last reached polygon nearest the goal.
    impl->query->closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], b, end, nullptr);
  }
  // Three floats per corner: corner 2 sits at indices 6, 7 and 8.
  std::vector<float> corners(static_cast<size_t>(kMaxPathPolys) * 3);
  int cornerCount = 0;
  // Returns a fresh path on failure, because path may already be marked Complete while having no
  // corners.
  if (dtStatusFailed(impl->query->findStraightPath(start, end, polys.data(), polyCount, corners.data(), nullptr,
                                                   nullptr, &cornerCount, kMaxPathPolys)))
    return NavPath{};
  for (int i = 0; i < cornerCount; ++i)
    path.Corners.push_back({corners[static_cast<size_t>(i * 3)], corners[static_cast<size_t>(i * 3 + 1)],
                            corners[static_cast<size_t>(i * 3 + 2)]});
  return path;
}

int NavMesh::TileCount() const { return static_cast<int>(data.Tiles.size()); }

int NavMesh::PolygonCount() const {
  int count = 0;
  // The const reference matters: Detour's non-const getTile overload is private, so calling
  // through the plain pointer would not compile.
  const dtNavMesh& mesh = *impl->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // Slots without a header hold no tile. Slots can outnumber tiles because MaxTiles is rounded
    // up to a power of two.
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

}  // namespace sv
