/*
 * Turns one block of land into a list of buildings, with Fill choosing the builder by district.
 * The builders first take the pavement off the block; offices and sheds then cut the rest into
 * random lots, houses line its four sides, and a farm gets two fixed buildings. Land that is too
 * small is left empty or built differently, so callers must accept an empty list. All choices come
 * from the caller's random stream, so adding, removing or reordering a draw changes what is drawn
 * after it.
 */
#include "maps/LotPlanner.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {

// 3.2 m times 0.9 makes a window cell 2.88 m wide.
constexpr float kWindowCell = LotPlanner::kStorey * 0.9f;

const Color kOffices[] = {
    {0.82f, 0.74f, 0.62f}, {0.70f, 0.36f, 0.28f}, {0.62f, 0.64f, 0.66f}, {0.56f, 0.66f, 0.76f},
    {0.86f, 0.80f, 0.56f}, {0.76f, 0.56f, 0.44f}, {0.46f, 0.50f, 0.54f}, {0.88f, 0.86f, 0.80f},
};
const Color kHouses[] = {
    {0.78f, 0.46f, 0.34f}, {0.86f, 0.80f, 0.68f}, {0.72f, 0.40f, 0.30f}, {0.92f, 0.90f, 0.84f},
    {0.80f, 0.70f, 0.52f}, {0.66f, 0.52f, 0.42f},
};
const Color kSheds[] = {
    {0.60f, 0.64f, 0.66f}, {0.46f, 0.56f, 0.66f}, {0.74f, 0.70f, 0.58f}, {0.56f, 0.60f, 0.50f},
    {0.66f, 0.36f, 0.28f},
};

// The shade makes buildings of one palette colour differ by up to a tenth darker or a twentieth
// lighter, and the cap keeps a pale colour from passing 1.
template <size_t N>
Color Pick(MapRandom& rng, const Color (&palette)[N]) {
  const Color c = palette[rng.Int(0, static_cast<int>(N) - 1)];
  const float shade = rng.Range(0.9f, 1.05f);
  return {std::min(1.0f, c.r * shade), std::min(1.0f, c.g * shade), std::min(1.0f, c.b * shade), 1.0f};
}

/// The widest whole number of window cells that fits in [lo, hi], at least two, on the cell grid so the
/// window columns meet the corners: the snapped start and size.
void SnapSpan(float lo, float hi, float& outLo, float& outSize) {
  const float span = hi - lo;
  const float cells = std::max(2.0f, std::floor(span / kWindowCell));
  outSize = std::min(span, cells * kWindowCell);
  const float centre = (lo + hi) * 0.5f;
  outLo = std::round((centre - outSize * 0.5f) / kWindowCell) * kWindowCell;
  // Rounding can put the start outside the lot, so it moves up by whole cells and the size then
  // shrinks to fit. From 1 to 18.5, six cells (17.28) would start at 1.11, which rounds to 0; the
  // start moves to 2.88, and five cells end at 17.28.
  if (outLo < lo) outLo += kWindowCell * std::ceil((lo - outLo) / kWindowCell);
  if (outLo + outSize > hi) outSize = std::max(kWindowCell, std::floor((hi - outLo) / kWindowCell) * kWindowCell);
  if (outLo + outSize > hi) outSize = hi - outLo;  // a lot narrower than one cell keeps what it has
}

// Cuts the longer side at 38 to 62 percent and repeats on both halves, giving at most 2^maxDepth
// lots. The 30 percent chance of stopping early applies only after the first cut, so a large
// enough block is split at least once. `smallest` is tested before a cut, so finished lots can be
// shorter: 22 m may leave a piece of about 8.4 m.
void SplitLots(MapRandom& rng, CityRect lot, int depth, int maxDepth, float smallest, std::vector<CityRect>& out) {
  const Vector2 size = lot.Size();
  const bool alongX = size.x >= size.y;
  const float longest = alongX ? size.x : size.y;
  if (depth >= maxDepth || longest < smallest || (depth >= 1 && rng.Chance(0.3f))) {
    out.push_back(lot);
    return;
  }
  const float t = rng.Range(0.38f, 0.62f);
  CityRect a = lot, b = lot;
  if (alongX)
    a.Max.x = b.Min.x = lot.Min.x + size.x * t;
  else
    a.Max.y = b.Min.y = lot.Min.y + size.y * t;
  SplitLots(rng, a, depth + 1, maxDepth, smallest, out);
  SplitLots(rng, b, depth + 1, maxDepth, smallest, out);
}

CityBuilding Make(Vector2 centre, Vector3 size, Color tint, float roof = 0.0f) {
  CityBuilding b;
  b.Center = centre;
  b.Size = size;
  b.Tint = tint;
  b.Roof = roof;
  return b;
}

CityRect Inner(const CityRect& block) { return block.Grown(-LotPlanner::kPavement); }

std::vector<CityBuilding> Offices(MapRandom& rng, const CityRect& block, float centrality) {
  std::vector<CityRect> lots;
  SplitLots(rng, Inner(block), 0, 3, 22.0f, lots);
  std::vector<CityBuilding> out;
  for (const CityRect& lot : lots) {
    // A 6 m lot keeps 4 m after the 1 m margins, still more than one window cell, so SnapSpan
    // finds a start inside it.
    if (lot.Size().x < 6.0f || lot.Size().y < 6.0f) continue;
    float x0, sx, z0, sz;
    SnapSpan(lot.Min.x + 1.0f, lot.Max.x - 1.0f, x0, sx);
    SnapSpan(lot.Min.y + 1.0f, lot.Max.y - 1.0f, z0, sz);
    // At centrality 0 this gives 3 to 5 storeys; at 1 it adds 2 to 15 more, for 5 to 20.
    const int storeys = rng.Int(3, 5) + static_cast<int>(std::lround(centrality * rng.Range(2.0f, 15.0f)));
    out.push_back(Make({x0 + sx * 0.5f, z0 + sz * 0.5f}, {sx, LotPlanner::StoreysHigh(storeys), sz}, Pick(rng, kOffices)));
  }
  return out;
}

/// Short terraces of houses along each side, a front garden before them and back gardens behind.
std::vector<CityBuilding> Houses(MapRandom& rng, const CityRect& block) {
  const CityRect inner = Inner(block);
  constexpr float front = 2.5f, depth = 10.0f;
  std::vector<CityBuilding> out;
  const Vector2 size = inner.Size();
  // Two rows of 12.5 m with 6 m between them need 31 m each way inside the pavement, which means a
  // block of 37 m.
  if (size.x < 2.0f * (front + depth) + 6.0f || size.y < 2.0f * (front + depth) + 6.0f) {
    // Too small for rows round a garden: a few flats instead.
    for (CityBuilding& b : Offices(rng, block, 0.0f)) {
      // Offices gets the whole block because it takes the pavement off itself; only its footprints
      // and tints are kept, and the height is drawn again.
      b.Size.y = LotPlanner::StoreysHigh(rng.Int(2, 4));
      out.push_back(b);
    }
    return out;
  }
  auto row = [&](bool alongX, float coord, float lo, float hi, bool facesPositive) {
    const float span = hi - lo;
    // Short terraces of two or three houses under one roof.
    const int count = std::max(1, static_cast<int>(span / rng.Range(28.0f, 40.0f)));
    // A 100 m side holds two or three terraces, depending on the draw, and they share its length
    // equally.
    const float pitch = span / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      const float width = pitch - rng.Range(2.5f, 4.5f);
      const float along = lo + pitch * (static_cast<float>(i) + 0.5f);
      // The houses step back from the edge towards the garden: with the edge at 50 and
      // `facesPositive`, the centre is at 42.5 and the front wall at 47.5.
      const float across = coord + (facesPositive ? -1.0f : 1.0f) * (front + depth * 0.5f);
      CityBuilding b;
      b.Center = alongX ? Vector2{along, across} : Vector2{across, along};
      const float walls = LotPlanner::StoreysHigh(2) - rng.Range(0.0f, 0.6f);
      b.Size = alongX ? Vector3{width, walls, depth} : Vector3{depth, walls, width};
      b.Tint = Pick(rng, kHouses);
      b.Roof = rng.Range(2.4f, 3.4f);
      out.push_back(b);
    }
  };
  // The side rows start 15.5 m in from the corners, past the 12.5 m taken by the end rows plus a 3
  // m gap, so terraces do not overlap there.
  const float ends = front + depth + 3.0f;
  row(true, inner.Max.y, inner.Min.x, inner.Max.x, true);
  row(true, inner.Min.y, inner.Min.x, inner.Max.x, false);
  row(false, inner.Max.x, inner.Min.y + ends, inner.Max.y - ends, true);
  row(false, inner.Min.x, inner.Min.y + ends, inner.Max.y - ends, false);
  return out;
}

std::vector<CityBuilding> Sheds(MapRandom& rng, const CityRect& block, bool docks) {
  std::vector<CityRect> lots;
  // Docks are cut once at most, for up to two large sheds; industrial blocks twice, for up to
  // four.
  SplitLots(rng, Inner(block), 0, docks ? 1 : 2, 40.0f, lots);
  std::vector<CityBuilding> out;
  for (const CityRect& lot : lots) {
    // A yard round each shed.
    const CityRect shed = lot.Grown(-rng.Range(4.0f, 9.0f));
    // A lot with less than 10 m left inside its yard stays open ground.
    if (shed.Size().x < 10.0f || shed.Size().y < 10.0f) continue;
    const float height = docks ? rng.Range(10.0f, 15.0f) : rng.Range(7.0f, 12.0f);
    out.push_back(Make(shed.Center(), {shed.Size().x, height, shed.Size().y}, Pick(rng, kSheds)));
  }
  return out;
}

std::vector<CityBuilding> Farm(MapRandom& rng, const CityRect& block) {
  const CityRect inner = Inner(block);
  std::vector<CityBuilding> out;
  const Vector2 c = inner.Center();
  const Vector2 size = inner.Size();
  // At the 40 m minimum the house ends 4 m west of the middle and the barn starts 1 m east of it,
  // so 5 m stays between them; the 24 m barn fits the 30 m depth.
  if (size.x < 40.0f || size.y < 30.0f) return out;
  // The farmhouse near the road side, the barn behind it.
  out.push_back(Make({c.x - size.x * 0.25f, c.y}, {12.0f, LotPlanner::StoreysHigh(2), 9.0f}, Pick(rng, kHouses), 3.0f));
  out.push_back(Make({c.x + size.x * 0.2f, c.y}, {14.0f, 6.0f, 24.0f}, {0.56f, 0.22f, 0.18f, 1.0f}, 4.0f));
  return out;
}

}  // namespace

std::vector<CityBuilding> LotPlanner::Fill(MapRandom& rng, const CityRect& block, CityDistrict district,
                                           float centrality) {
  switch (district) {
    case CityDistrict::Centre: return Offices(rng, block, centrality);
    case CityDistrict::Waterfront: {
      std::vector<CityBuilding> out = Offices(rng, block, 0.0f);
      // Keeps the office footprints but limits the heights to 2 to 5 storeys.
      for (CityBuilding& b : out) b.Size.y = StoreysHigh(rng.Int(2, 5));
      return out;
    }
    case CityDistrict::Residential: return Houses(rng, block);
    case CityDistrict::Industrial: return Sheds(rng, block, false);
    case CityDistrict::Docks: return Sheds(rng, block, true);
    case CityDistrict::Countryside: return Farm(rng, block);
    case CityDistrict::Park: return {};
  }
  return {};
}

std::vector<Vector2> LotPlanner::GardenTrees(MapRandom& rng, const CityRect& block) {
  // Trees stay 15 m inside the pavement while the houses reach 12.5 m in, which leaves 2.5 m
  // between trunk and wall. A block narrower than 36 m has no such garden and gets no trees.
  const CityRect garden = Inner(block).Grown(-15.0f);
  std::vector<Vector2> out;
  if (garden.Empty()) return out;
  const int count = rng.Int(1, 4);
  for (int i = 0; i < count; ++i)
    out.push_back({rng.Range(garden.Min.x, garden.Max.x), rng.Range(garden.Min.y, garden.Max.y)});
  return out;
}

}  // namespace sv
