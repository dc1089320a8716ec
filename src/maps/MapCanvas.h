#pragma once
// An RGBA picture drawn on the CPU: filled rectangles and discs blended over what is there, and text
// from a font atlas, upright or turned a quarter turn, with a halo so it reads over any background.
// Pixel (0, 0) is the top-left corner.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace sv {

class FontAtlas;

class MapCanvas {
 public:
  MapCanvas(int width, int height, Color fill);

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return rgba; }
  std::vector<uint8_t> TakePixels() { return std::move(rgba); }

  /// Pixels whose centres lie in [x0, x1) x [y0, y1) (fractional bounds), blended by `color.a`.
  void FillRect(float x0, float y0, float x1, float y1, Color color);
  void FillDisc(Vector2 centre, float radius, Color color);
  /// The pixel box `Text` would cover (width, height) at the font's size set `set`.
  Vector2 Measure(const FontAtlas& font, std::string_view text, int set) const;
  /// Text centred on `centre`; `vertical` reads bottom to top. Coverage from the atlas, halo first.
  void Text(const FontAtlas& font, std::string_view text, int set, Vector2 centre, bool vertical, Color color,
            Color halo);

 private:
  void Blend(int x, int y, Color color, float coverage);

  int width, height;
  std::vector<uint8_t> rgba;
};

}  // namespace sv
