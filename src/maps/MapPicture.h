#pragma once
// The map seen from above, as a picture the game can show (the pause screen's map, the HUD's corner
// map): the country, water, parks, blocks and buildings, the roads, the hospitals and fire stations
// marked, and the street names. Drawn on the CPU from the layout, the same pixels every time.

#include <memory>

#include "maps/CityLayout.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/UITexture.h"

namespace sv {

class FontAtlas;

/// Where the world lies on a map picture; north is up.
struct MapPictureTransform {
  /// World (x, z) at the picture's top-left corner, metres.
  Vector2 NorthWest;
  float PixelsPerMetre = 1.0f;
  int Width = 0;
  int Height = 0;

  /// The picture point (x right, y down from the top-left corner, pixels) of a world point.
  Vector2 ToPicture(Vector3 world) const {
    return {(world.x - NorthWest.x) * PixelsPerMetre, (NorthWest.y - world.z) * PixelsPerMetre};
  }
  /// The world point (on the ground, y = 0) under a picture point.
  Vector3 ToWorld(Vector2 picture) const {
    return {NorthWest.x + picture.x / PixelsPerMetre, 0.0f, NorthWest.y - picture.y / PixelsPerMetre};
  }
};

struct MapPicture {
  std::shared_ptr<const UIImage> Image;
  MapPictureTransform Transform;
};

struct MapPictureView {
  /// The part of the world to draw, metres; empty draws the whole map. On a wrapping map it may reach
  /// over the edge: what lies beyond is the other side.
  CityRect Area{{0.0f, 0.0f}, {0.0f, 0.0f}};
  /// Picture width in pixels, 16..8192; the height keeps the area's proportions.
  int Width = 1024;
};

/// Draws `view` of `layout`. With a font, streets and landmarks are named where their names fit.
/// Call from the main thread at any time; it touches no GPU state.
MapPicture RenderMapPicture(const CityLayout& layout, const MapPictureView& view, const FontAtlas* font);

}  // namespace sv
