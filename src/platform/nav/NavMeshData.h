#pragma once
// A built navigation mesh as plain bytes: the tile grid and each tile's baked data. This is what the
// build makes, what the cache file stores and what a NavMesh is made from.

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

struct NavTileData {
  int X = 0;  ///< Tile column from the grid origin (along x).
  int Y = 0;  ///< Tile row from the grid origin (along z).
  std::vector<unsigned char> Bytes;
};

struct NavMeshData {
  Vector3 Origin;            ///< World corner of tile (0, 0), metres.
  float TileWidth = 0.0f;    ///< Metres per square tile.
  int MaxTiles = 1;          ///< Tile slots the mesh reserves (a power of two).
  int MaxPolysPerTile = 1;   ///< Polygon slots per tile (a power of two).
  float CellHeight = 0.2f;   ///< Metres; the vertical precision of the mesh.
  std::vector<NavTileData> Tiles;  ///< Only tiles that hold polygons.
};

}  // namespace sv
