/*
 * Adds hills, country trees and walk-in rooms to a layout, and picks kerbsides that lie far apart.
 * Hills and trees are found by trial: a spot is drawn at random, tested against what stands there
 * and dropped if it fails. The test uses a snapshot of the roads, junctions, blocks and barriers
 * taken at the start, so those must be laid first, while water is looked up in the layout itself.
 */
#include "maps/MapFeatures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "maps/CityLayoutFile.h"
#include "maps/MapAreaIndex.h"
#include "maps/CityTerrain.h"

namespace sv::MapFeatures {

namespace {

constexpr float kPi = 3.14159265f;

bool Wet(const CityLayout& layout, Vector2 p, float margin) {
  for (const CityWater& w : layout.Waters)
    if (layout.DistanceOnMap(w.Area, p) < margin) return true;
  return false;
}

/// The roads, junctions, blocks and walls already laid, for "how far is the nearest".
class Built {
 public:
  explicit Built(const CityLayout& layout) : layout(layout) {
    for (const CityRoad& r : layout.Roads) Add(r.Area());
    for (const CityJunction& j : layout.Junctions) Add(j.Area());
    for (const CityBlock& b : layout.Blocks) Add(b.Area);
    for (const CityBarrier& b : layout.Barriers) Add(b.Area);
  }
  /// Metres from `p` to the nearest of them, or `reach` when none is nearer.
  float Distance(Vector2 p, float reach) const {
    // Starting at `reach` caps the answer, so callers ask whether `Distance(p, r) < r` to learn if
    // something lies nearer than r.
    float best = reach;
    const float h = layout.HalfSize(), s = layout.GroundSize;
    for (float dx : {0.0f, -s, s}) {
      for (float dz : {0.0f, -s, s}) {
        // On a wrapping map the point is also tried one map width over. With a ground of 4496 m, x
        // = 2240 has an image at -2256, which finds roads along the western edge.
        const Vector2 q{p.x + dx, p.y + dz};
        // Only the images that reach back into the map matter.
        if ((dx != 0.0f || dz != 0.0f) && (!layout.Wraps || std::fabs(q.x) > h + reach || std::fabs(q.y) > h + reach))
          continue;
        index.Near(CityRect::Around(q, {2.0f * reach, 2.0f * reach}),
                   [&](int id) { best = std::min(best, areas[static_cast<size_t>(id)].Distance(q)); });
      }
    }
    return best;
  }

 private:
  void Add(const CityRect& r) {
    index.Add(static_cast<int>(areas.size()), r);
    areas.push_back(r);
  }
  const CityLayout& layout;
  std::vector<CityRect> areas;
  MapAreaIndex index;
};

}  // namespace

namespace {

bool TryHill(CityLayout& layout, const Built& built, const CityHill& hill, const CityRect& keepOut) {
  const Vector2 c = hill.Center;
  const float reach = layout.HalfSize() - 30.0f;
  // A bounded map keeps its hills inside, clear of the walls.
  if (!layout.Wraps && (std::fabs(c.x) + hill.Radius > reach || std::fabs(c.y) + hill.Radius > reach)) return false;
  if (CityTerrain::BellSlope(hill) > kMaxHillSlope || layout.DistanceOnMap(keepOut, c) < hill.Radius ||
      built.Distance(c, hill.Radius + 12.0f) < hill.Radius + 12.0f || Wet(layout, c, hill.Radius + 15.0f))
    return false;
  // The zero-size rectangle makes this a distance between centres that also counts across the
  // seam. Radii of 40 and 60 m need more than 100 m.
  for (const CityHill& other : layout.Hills)
    if (layout.DistanceOnMap(CityRect::Around(other.Center, {0.0f, 0.0f}), c) <= other.Radius + hill.Radius) return false;
  layout.Hills.push_back(hill);
  return true;
}

}  // namespace

bool TryHill(CityLayout& layout, const CityHill& hill, const CityRect& keepOut) {
  return TryHill(layout, Built(layout), hill, keepOut);
}

void AddHills(CityLayout& layout, MapRandom& rng, const CityRect& keepOut, int count, float minRadius,
              float maxRadius) {
  const float h = layout.HalfSize();
  // Hills are not in it: the index stays right while they are added.
  const Built built(layout);
  int added = 0;
  // At most 60 tries per hill, so a crowded map ends with fewer than `count`. A rejected try still
  // uses up its four random draws.
  for (int tries = 0; tries < count * 60 && added < count; ++tries) {
    const Vector2 c{rng.Range(-h, h), rng.Range(-h, h)};
    const float radius = rng.Range(minRadius, maxRadius);
    const float slope = rng.Range(0.05f, kMaxHillSlope * 0.8f);
    // Solves slope = pi * height / (2 * radius), the steepest slope of a raised-cosine bell, for
    // the height: slope 0.1 and radius 100 m give about 6.4 m.
    added += TryHill(layout, built, {c, radius, slope * 2.0f * radius / kPi}, keepOut) ? 1 : 0;
  }
}

void AddCountryTrees(CityLayout& layout, MapRandom& rng, const CityRect& keepOut, int copses) {
  const Built built(layout);
  std::vector<Vector2> trees;
  auto plant = [&](Vector2 p) {
    if (!layout.Bounds().Contains(p) || keepOut.Contains(p) || Wet(layout, p, 4.0f) || built.Distance(p, 3.5f) < 3.5f)
      return;
    trees.push_back(p);
  };
  for (const CityRoad& r : layout.Roads) {
    if (keepOut.Overlaps(r.Area())) continue;
    // Leaves 10 m free at both ends. A 100 m road gets spots at -40, -14, 12 and 38 m from its
    // middle; one of 20 m or less gets none.
    for (float t = -r.Length * 0.5f + 10.0f; t < r.Length * 0.5f - 10.0f; t += 26.0f) {
      for (float side : {-1.0f, 1.0f}) {
        if (!rng.Chance(0.35f)) continue;
        const float out = side * (r.Width * 0.5f + rng.Range(6.0f, 9.0f));
        plant(r.AlongX ? Vector2{r.Center.x + t, r.Center.y + out} : Vector2{r.Center.x + out, r.Center.y + t});
      }
    }
  }
  const float h = layout.HalfSize();
  for (int c = 0, tries = 0; c < copses && tries < copses * 40; ++tries) {
    const Vector2 centre{rng.Range(-h, h), rng.Range(-h, h)};
    // Trees stand at most 26 m from the centre, so 30 m here keeps them 4 m from anything built,
    // more than `plant` asks for.
    if (keepOut.Grown(30.0f).Contains(centre) || built.Distance(centre, 30.0f) < 30.0f) continue;
    ++c;
    const int n = rng.Int(8, 16);
    for (int i = 0; i < n; ++i) {
      const float a = rng.Range(0.0f, 2.0f * kPi), d = rng.Range(0.0f, 26.0f);
      plant({centre.x + std::cos(a) * d, centre.y + std::sin(a) * d});
    }
  }
  layout.Trees.insert(layout.Trees.end(), trees.begin(), trees.end());
}

void AddInterior(CityLayout& layout, const CityBuilding& building) {
  const CityRoad* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const CityRoad& r : layout.Roads) {
    const float d = r.Area().Distance(building.Center);
    if (d < best) best = d, nearest = &r;
  }
  if (!nearest) return;
  const CityRect f = building.Footprint();
  Vector2 door, out;
  if (nearest->AlongX) {
    const bool north = nearest->Center.y > building.Center.y;
    out = {0.0f, north ? 1.0f : -1.0f};
    door = {building.Center.x, north ? f.Max.y : f.Min.y};
  } else {
    const bool east = nearest->Center.x > building.Center.x;
    out = {east ? 1.0f : -1.0f, 0.0f};
    door = {east ? f.Max.x : f.Min.x, building.Center.y};
  }
  CityInterior room;
  room.Door = door;
  // With x first, atan2 gives 0 for +y and 90 for +x; -x comes out as -90 and becomes 270.
  float facing = std::atan2(out.x, out.y) * 180.0f / kPi;
  room.Facing = facing < 0.0f ? facing + 360.0f : facing;
  // The room's depth runs along the facing, so its door wall faces the same way as the front door.
  const float across = std::min(10.0f, (out.x != 0.0f ? building.Size.z : building.Size.x) - 1.0f);
  const float depth = std::min(10.0f, (out.x != 0.0f ? building.Size.x : building.Size.z) - 1.0f);
  room.RoomCenter = {building.Center.x, -30.0f, building.Center.y};
  // A building 8 m wide and 20 m deep behind its front gets a room 7 m across and 10 m deep. The
  // lower limits of 4 and 5 m hold even where the building is smaller.
  room.RoomSize = {std::max(4.0f, across), 3.0f, std::max(5.0f, depth)};
  layout.Interiors.push_back(room);
}

std::vector<Kerbside> Spread(const std::vector<Kerbside>& candidates, int count, Vector2 from) {
  std::vector<Kerbside> picked;
  std::vector<bool> used(candidates.size(), false);
  while (static_cast<int>(picked.size()) < count && picked.size() < candidates.size()) {
    size_t bestIndex = 0;
    float bestScore = -1.0f;
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (used[i]) continue;
      const Vector2 p = candidates[i].Road->Center;
      float score;
      if (picked.empty()) {
        score = 1e9f - Vector2::Distance(p, from);
      } else {
        score = std::numeric_limits<float>::max();
        // A candidate is worth its distance to the closest pick. The other side of a road already
        // picked scores 0, which still beats the starting -1, so it is taken once nothing further
        // off is left.
        for (const Kerbside& k : picked) score = std::min(score, Vector2::Distance(p, k.Road->Center));
      }
      if (score > bestScore) bestScore = score, bestIndex = i;
    }
    used[bestIndex] = true;
    picked.push_back(candidates[bestIndex]);
  }
  return picked;
}

}  // namespace sv::MapFeatures
