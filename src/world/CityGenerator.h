#pragma once
// Lays out a small grid city from a seed: square blocks between two-lane roads, buildings of varied
// heights on each block, one hospital block with its drop-off bay facing the street, a park or two,
// street lamps along the pavements, a river east of town with trees on its bank and a few hills far
// out. The town may sit anywhere on the ground; the ground stays centred on the world's origin. The same
// settings always give the same layout, on every machine (own integer random numbers, no library
// distributions).

#include <cstdint>
#include <string>

#include "world/CityLayout.h"

namespace sv {

struct CityGeneratorSettings {
  std::string Name = "Wrenfield";
  uint32_t Seed = 8;
  /// Edge of the ground square, metres (the map's wrap-around square).
  float GroundSize = 4496.0f;
  /// The junction at the middle of town (the map's spawn point), metres (x, z).
  Vector2 Origin;
  /// Blocks along each side of the square town, 2..8; the town is centred on `Origin`, where two
  /// roads cross.
  int BlocksPerSide = 4;
  /// Metres from one road's centre line to the next.
  float BlockPitch = 64.0f;
  /// Metres kerb to kerb.
  float RoadWidth = 12.0f;
};

CityLayout GenerateCity(const CityGeneratorSettings& settings);

}  // namespace sv
