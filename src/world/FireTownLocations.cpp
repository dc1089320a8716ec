#include "world/FireTownLocations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "world/CityLayout.h"

namespace sv {

namespace {

// The fires of a location differ in how much water they take: from a quick one to a stubborn one.
constexpr float kDifficulties[] = {0.6f, 1.0f, 1.6f, 2.2f};
// Metres between a fire's centre and the wall it burns against.
constexpr float kOffWall = 1.4f;

struct Candidate {
  const CityBuilding* building;
  const CityBlock* block;
  Vector3 at;  // on the ground, metres
};

/// The point of `b`'s wall facing the nearest edge of its block, and that wall's direction along it.
void StreetFront(const CityBuilding& b, const CityRect& block, float kerb, Vector3& middle, Vector3& along,
                 float& length) {
  const float gaps[4] = {(b.Center.x - b.Size.x * 0.5f) - block.Min.x, block.Max.x - (b.Center.x + b.Size.x * 0.5f),
                         (b.Center.y - b.Size.z * 0.5f) - block.Min.y, block.Max.y - (b.Center.y + b.Size.z * 0.5f)};
  const int side = static_cast<int>(std::min_element(gaps, gaps + 4) - gaps);
  const bool acrossX = side < 2;  // the wall faces west or east
  const float sign = side % 2 == 0 ? -1.0f : 1.0f;
  const Vector3 outward = acrossX ? Vector3(sign, 0, 0) : Vector3(0, 0, sign);
  along = acrossX ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
  length = acrossX ? b.Size.z : b.Size.x;
  const float half = (acrossX ? b.Size.x : b.Size.z) * 0.5f;
  middle = Vector3(b.Center.x, kerb, b.Center.y) + outward * (half + kOffWall);
}

std::vector<Candidate> Buildings(const CityLayout& town) {
  std::vector<Candidate> out;
  for (const CityBlock& block : town.Blocks) {
    if (block.BlockKind != CityBlock::Kind::Buildings) continue;
    for (const CityBuilding& b : block.Buildings)
      out.push_back({&b, &block, {b.Center.x, town.KerbHeight, b.Center.y}});
  }
  return out;
}

float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

const std::vector<const char*>& FireStreets(int mapIndex) {
  static const std::vector<const char*> first = {
      "Westhill Road", "Downtown Bay",  "Dalorium Museum", "Holsten Apartment Complex", "Kesslington Lane",
      "Wellington Way", "Callo Close", "Meville Moor",    "Rosebank Road",             "Catsburg Close",
      "Raffles Road"};
  static const std::vector<const char*> second = {"Quayside Parade", "Lighthouse Lane", "Chandlers Row"};
  static const std::vector<const char*> none;
  return mapIndex == 0 ? first : mapIndex == 1 ? second : none;
}

std::vector<FireLocationSpec> FireLocationsOfTown(const CityLayout& town, int mapIndex, Vector3 spawn) {
  const std::vector<const char*>& streets = FireStreets(mapIndex);
  std::vector<Candidate> left = Buildings(town);
  std::vector<FireLocationSpec> locations;
  std::vector<Vector3> taken = {spawn};
  for (size_t i = 0; i < streets.size() && !left.empty(); ++i) {
    // The building farthest from the spawn and every location so far.
    auto best = std::max_element(left.begin(), left.end(), [&](const Candidate& a, const Candidate& b) {
      auto nearest = [&](const Candidate& c) {
        float d = 1e30f;
        for (Vector3 t : taken) d = std::min(d, GroundDistance(c.at, t));
        return d;
      };
      return nearest(a) < nearest(b);
    });
    Vector3 middle, along;
    float length = 0.0f;
    StreetFront(*best->building, best->block->Area, town.KerbHeight, middle, along, length);
    FireLocationSpec spec{"fire/" + std::string(streets[i]), {}};
    const int fires = 2 + static_cast<int>(i % 3);
    for (int f = 0; f < fires; ++f) {
      const float share = fires > 1 ? static_cast<float>(f) / static_cast<float>(fires - 1) - 0.5f : 0.0f;
      FirePoint point;
      point.Name = spec.Name + "/" + std::to_string(f + 1);
      point.Position = middle + along * (share * std::max(0.0f, length - 3.0f));
      point.Difficulty = kDifficulties[(i + static_cast<size_t>(f)) % 4];
      spec.Fires.push_back(point);
    }
    taken.push_back(best->at);
    left.erase(best);
    locations.push_back(std::move(spec));
  }
  return locations;
}

}  // namespace sv
