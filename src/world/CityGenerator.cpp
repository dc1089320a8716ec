/*
 * Builds a city layout from the settings in a town frame centred on zero, and only at the very end
 * moves it to the chosen origin. Road lines come first, then the blocks between them, then lamps,
 * river, river trees and hills; lamps need the hospital bay and hills need the river, so that
 * order matters. One random stream runs through every step, so adding, removing or reordering a
 * single draw changes everything generated after it for the same seed.
 */
#include "world/CityGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sv {

namespace {

/// splitmix64: tiny, and the same numbers everywhere.
class CityRandom {
 public:
  // The added constant keeps seed 0 from starting at state zero, and the odd multiplier sends
  // different seeds to different states.
  explicit CityRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// [0, 1)
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  /// [lo, hi]
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

 private:
  uint64_t state;
};

// The window pattern's cells: 3.2 m a storey, 0.9 of that across. Building walls snapped to whole
// cells show whole windows at their corners.
constexpr float kStorey = 3.2f;
constexpr float kWindowCell = kStorey * 0.9f;
constexpr float kPavementWidth = 3.0f;

const Color kFacades[] = {
    {0.82f, 0.74f, 0.62f}, {0.70f, 0.36f, 0.28f}, {0.62f, 0.64f, 0.66f}, {0.56f, 0.66f, 0.76f},
    {0.86f, 0.80f, 0.56f}, {0.76f, 0.56f, 0.44f}, {0.46f, 0.50f, 0.54f}, {0.88f, 0.86f, 0.80f},
};

/// The widest whole number of window cells that fits in `span`, at least two, centred on `centre`:
/// the snapped start and size.
void SnapSpan(float lo, float hi, float& outLo, float& outSize) {
  const float span = hi - lo;
  const float cells = std::max(2.0f, std::floor(span / kWindowCell));
  outSize = std::min(span, cells * kWindowCell);
  const float centre = (lo + hi) * 0.5f;
  // Start on the cell grid so the window columns meet the corners.
  outLo = std::round((centre - outSize * 0.5f) / kWindowCell) * kWindowCell;
  // Rounding can move the start below lo; stepping up by whole cells brings it back inside without
  // leaving the grid.
  if (outLo < lo) outLo += kWindowCell * std::ceil((lo - outLo) / kWindowCell);
  if (outLo + outSize > hi)
    outSize = std::max(kWindowCell, std::floor((hi - outLo) / kWindowCell) * kWindowCell);
}

// Cuts a lot across its longer side and recurses, appending the finished pieces to `out`. Three
// levels give at most eight lots. The first cut is never skipped by chance, only when the lot is
// already under 22 m.
void SplitLots(CityRandom& rng, CityRect lot, int depth, std::vector<CityRect>& out) {
  const Vector2 size = lot.Size();
  const bool alongX = size.x >= size.y;
  const float longest = alongX ? size.x : size.y;
  // The chance is drawn only when the first two tests and the depth test let it through, so the
  // number of random draws depends on the lot's size.
  if (depth >= 3 || longest < 22.0f || (depth >= 1 && rng.Unit() < 0.3f)) {
    out.push_back(lot);
    return;
  }
  // The cut falls between 38% and 62% of the side, so a 22 m side leaves no piece narrower than
  // about 8.4 m.
  const float t = rng.Range(0.38f, 0.62f);
  CityRect a = lot, b = lot;
  if (alongX) {
    a.Max.x = b.Min.x = lot.Min.x + size.x * t;
  } else {
    a.Max.y = b.Min.y = lot.Min.y + size.y * t;
  }
  SplitLots(rng, a, depth + 1, out);
  SplitLots(rng, b, depth + 1, out);
}

// Measures from the centre to the nearest point of the rectangle; an axis on which the centre lies
// within the rectangle adds nothing. A circle that just reaches the edge does not count as
// touching.
bool CircleTouchesRect(Vector2 c, float r, const CityRect& rect) {
  const float dx = std::max({rect.Min.x - c.x, 0.0f, c.x - rect.Max.x});
  const float dz = std::max({rect.Min.y - c.y, 0.0f, c.y - rect.Max.y});
  return dx * dx + dz * dz < r * r;
}

/// Moves everything but the ground (which stays centred on the world's origin) by `by`.
void Translate(CityLayout& city, Vector2 by) {
  // Must run exactly once, after all positions are final. Sizes, lengths and heights stay as they
  // are; a new position field in the layout needs a line here, or it would stay in the town frame.
  city.Origin = by;
  auto move = [by](Vector2& p) { p = {p.x + by.x, p.y + by.y}; };
  auto moveRect = [&](CityRect& r) {
    move(r.Min);
    move(r.Max);
  };
  for (CityRoad& r : city.Roads) move(r.Center);
  for (CityJunction& j : city.Junctions) move(j.Center);
  for (CityBlock& b : city.Blocks) {
    moveRect(b.Area);
    for (CityBuilding& e : b.Buildings) move(e.Center);
  }
  move(city.Hospital.Center);
  moveRect(city.Hospital.Bay);
  moveRect(city.Water.Area);
  for (Vector2& p : city.Lamps) move(p);
  for (Vector2& p : city.Trees) move(p);
  for (CityHill& h : city.Hills) move(h.Center);
}

}  // namespace

CityLayout GenerateCity(const CityGeneratorSettings& in) {
  CityGeneratorSettings s = in;
  // Clearing the lowest bit rounds odd counts down before the clamp: 5 becomes 4, and 1 becomes 0
  // and then 2.
  s.BlocksPerSide = std::clamp(s.BlocksPerSide & ~1, 2, 8);  // even, so a junction sits on the origin
  CityRandom rng(s.Seed);
  CityLayout city;
  city.Name = s.Name;
  city.Seed = s.Seed;
  city.GroundSize = s.GroundSize;
  city.KerbHeight = 0.15f;

  const int n = s.BlocksPerSide;
  // With the default settings half is 128 and the road lines lie at -128, -64, 0, 64 and 128.
  const float half = s.BlockPitch * static_cast<float>(n) * 0.5f;
  const float w = s.RoadWidth;
  std::vector<float> lines;
  for (int i = 0; i <= n; ++i) lines.push_back(-half + s.BlockPitch * static_cast<float>(i));

  // Each pass lays the stretches of one north-south and one east-west line. A stretch is a road
  // width shorter than the pitch, 52 m by default, so it ends at the edges of the junction squares
  // instead of running under them.
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < n; ++j) {
      const float mid = (lines[j] + lines[j + 1]) * 0.5f;
      city.Roads.push_back({{lines[i], mid}, s.BlockPitch - w, w, false});
      city.Roads.push_back({{mid, lines[i]}, s.BlockPitch - w, w, true});
    }
    for (int j = 0; j <= n; ++j) city.Junctions.push_back({{lines[i], lines[j]}, w});
  }

  // The hospital takes the block north-east of the centre junction, its bay on the street that runs
  // north from the spawn point; one or two other blocks are parks.
  const int hospitalI = n / 2, hospitalJ = n / 2;
  const int parks = rng.Int(1, 2);
  std::vector<int> parkCells;
  // Draws again on the hospital's cell or a repeat. This ends because even the smallest town, two
  // by two, has three free cells for at most two parks.
  while (static_cast<int>(parkCells.size()) < parks) {
    const int cell = rng.Int(0, n * n - 1);
    if (cell == hospitalJ * n + hospitalI ||
        std::find(parkCells.begin(), parkCells.end(), cell) != parkCells.end())
      continue;
    parkCells.push_back(cell);
  }

  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      CityBlock block;
      block.Area = {{lines[i] + w * 0.5f, lines[j] + w * 0.5f},
                    {lines[i + 1] - w * 0.5f, lines[j + 1] - w * 0.5f}};
      const int cell = j * n + i;
      if (i == hospitalI && j == hospitalJ) {
        block.BlockKind = CityBlock::Kind::Hospital;
        const CityRect a = block.Area;
        // By default the block spans 6 to 58 each way, so depth is 42 and the building is capped
        // at 40. Its x range is 27 to 55, ending where the east pavement begins, and the bay takes
        // 9 to 25, which leaves two metres between them.
        const float depth = a.Size().y - 2.0f * kPavementWidth - 4.0f;
        city.Hospital.Size = {28.0f, 4.0f * kStorey + 0.6f, std::min(40.0f, depth)};
        city.Hospital.Center = {a.Max.x - kPavementWidth - 14.0f, a.Center().y};
        const float bayWest = a.Min.x + kPavementWidth;
        city.Hospital.Bay = {{bayWest, a.Center().y - 10.0f}, {bayWest + 16.0f, a.Center().y + 10.0f}};
      } else if (std::find(parkCells.begin(), parkCells.end(), cell) != parkCells.end()) {
        // Trees stand on an 11 m grid, about 70% of the spots filled. The margins exceed the 2.5 m
        // of jitter, so none lands outside the block.
        block.BlockKind = CityBlock::Kind::Park;
        for (float x = block.Area.Min.x + 7.0f; x < block.Area.Max.x - 5.0f; x += 11.0f)
          for (float z = block.Area.Min.y + 7.0f; z < block.Area.Max.y - 5.0f; z += 11.0f)
            if (rng.Unit() < 0.7f)
              city.Trees.push_back({x + rng.Range(-2.5f, 2.5f), z + rng.Range(-2.5f, 2.5f)});
      } else {
        const CityRect inner{{block.Area.Min.x + kPavementWidth, block.Area.Min.y + kPavementWidth},
                             {block.Area.Max.x - kPavementWidth, block.Area.Max.y - kPavementWidth}};
        std::vector<CityRect> lots;
        SplitLots(rng, inner, 0, lots);
        // Taller towards the middle of town.
        const Vector2 c = block.Area.Center();
        // Falls from 1 at the centre to 0 at 1.2 times half the town's width. By default the four
        // inner blocks get about 0.71 and the corner blocks 0.12, so their buildings reach at most
        // 10 and 5 storeys.
        const float centrality = 1.0f - std::min(1.0f, std::sqrt(c.x * c.x + c.y * c.y) / (half * 1.2f));
        for (const CityRect& lot : lots) {
          float x0, sx, z0, sz;
          // A metre is held back at each lot edge before snapping, to leave a gap between
          // neighbours.
          SnapSpan(lot.Min.x + 1.0f, lot.Max.x - 1.0f, x0, sx);
          SnapSpan(lot.Min.y + 1.0f, lot.Max.y - 1.0f, z0, sz);
          const int storeys =
              rng.Int(2, 4) + static_cast<int>(std::lround(centrality * rng.Range(1.0f, 9.0f)));
          const float height = static_cast<float>(storeys) * kStorey + 0.6f;
          Color tint = kFacades[rng.Int(0, static_cast<int>(std::size(kFacades)) - 1)];
          const float shade = rng.Range(0.9f, 1.05f);
          tint = Color(std::min(1.0f, tint.r * shade), std::min(1.0f, tint.g * shade),
                       std::min(1.0f, tint.b * shade));
          block.Buildings.push_back({{x0 + sx * 0.5f, z0 + sz * 0.5f}, {sx, height, sz}, tint});
        }
      }
      city.Blocks.push_back(std::move(block));
    }
  }

  // Lamps on both pavements of every street, clear of the hospital's bay entrance.
  const float lampOffset = w * 0.5f + 0.8f;
  // Widened west across the pavement and two metres into the road, and three metres at each end.
  // By default it covers z from 19 to 45, and the nearest lamps, at 16.4 and 47.6, stay.
  CityRect bayEntrance = city.Hospital.Bay;
  bayEntrance.Min.x -= kPavementWidth + 2.0f;
  bayEntrance.Min.y -= 3.0f;
  bayEntrance.Max.y += 3.0f;
  for (const CityRoad& road : city.Roads) {
    for (float t : {-0.3f, 0.3f}) {
      for (float side : {-1.0f, 1.0f}) {
        const Vector2 p = road.AlongX
                              ? Vector2{road.Center.x + t * road.Length, road.Center.y + side * lampOffset}
                              : Vector2{road.Center.x + side * lampOffset, road.Center.y + t * road.Length};
        if (!bayEntrance.Contains(p)) city.Lamps.push_back(p);
      }
    }
  }

  // A river east of town, and a row of trees on its west bank.
  const float riverWest = half + 32.0f;
  city.Water.Area = {{riverWest, -360.0f}, {riverWest + 60.0f, 360.0f}};
  city.Water.Level = -0.6f;
  city.Water.Depth = 3.0f;
  for (float z = -340.0f; z <= 340.0f; z += 16.0f)
    if (rng.Unit() < 0.8f)
      city.Trees.push_back({riverWest - rng.Range(4.0f, 9.0f), z + rng.Range(-4.0f, 4.0f)});

  // Keeps each hill's whole foot at least 50 m inside the ground's edge.
  const float limit = s.GroundSize * 0.5f - 50.0f;
  // The cap on tries ends the loop when the ground has no room, so there may be fewer than seven
  // hills. A rejected try still uses up its four random draws.
  for (int tries = 0; city.Hills.size() < 7 && tries < 200; ++tries) {
    const float angle = rng.Range(0.0f, 6.2831853f);
    const float distance = rng.Range(380.0f, 700.0f);
    CityHill hill{{std::cos(angle) * distance, std::sin(angle) * distance},
                  rng.Range(110.0f, 240.0f),
                  rng.Range(18.0f, 50.0f)};
    CityRect river = city.Water.Area;
    river.Min.x -= 20.0f;
    river.Max.x += 20.0f;
    if (CircleTouchesRect(hill.Center, hill.Radius, river)) continue;
    // The ground does not move with the town, so the hill's final position is tested here. The
    // river test above needs no offset, as both are still in the town frame.
    if (std::abs(hill.Center.x + s.Origin.x) + hill.Radius > limit ||
        std::abs(hill.Center.y + s.Origin.y) + hill.Radius > limit)
      continue;
    bool overlaps = false;
    for (const CityHill& other : city.Hills) {
      const float dx = other.Center.x - hill.Center.x, dz = other.Center.y - hill.Center.y;
      overlaps |= std::sqrt(dx * dx + dz * dz) < other.Radius + hill.Radius;
    }
    if (!overlaps) city.Hills.push_back(hill);
  }
  Translate(city, s.Origin);
  return city;
}

}  // namespace sv
