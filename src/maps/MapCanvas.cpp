/*
 * Paints rectangles, discs and text into an opaque RGBA picture held in memory. The shapes and
 * letters all reach the pixels through Blend, which clips to the picture and mixes the new colour
 * with what is already there. Later calls therefore cover earlier ones, and the caller must draw
 * from the bottom layer up.
 */
#include "maps/MapCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

namespace sv {

namespace {
// Clamping comes first because a byte would wrap: 1.2 gives 306, which would be stored as 50.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

MapCanvas::MapCanvas(int width, int height, Color fill)
    : width(width), height(height), rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // Alpha is set to 255 whatever the fill's own alpha, and Blend leaves it alone, so the picture
    // stays opaque.
    rgba[i] = Byte(fill.r), rgba[i + 1] = Byte(fill.g), rgba[i + 2] = Byte(fill.b), rgba[i + 3] = 255;
  }
}

void MapCanvas::Blend(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  p[0] = Byte(color.r * a + p[0] / 255.0f * (1.0f - a));
  p[1] = Byte(color.g * a + p[1] / 255.0f * (1.0f - a));
  p[2] = Byte(color.b * a + p[2] / 255.0f * (1.0f - a));
}

void MapCanvas::FillRect(float x0, float y0, float x1, float y1, Color color) {
  // At least one pixel wide, so a thin road never vanishes at a small scale.
  if (x1 - x0 < 1.0f) x0 = x1 = (x0 + x1) * 0.5f, x0 -= 0.5f, x1 += 0.5f;
  if (y1 - y0 < 1.0f) y0 = y1 = (y0 + y1) * 0.5f, y0 -= 0.5f, y1 += 0.5f;
  // The end column is left out, so two rectangles that share an edge round it alike and neither
  // overlap nor leave a gap. From 3.4 to 7.6 fills columns 3 to 7.
  const int ix0 = std::max(0, static_cast<int>(std::lround(x0))), ix1 = std::min(width, static_cast<int>(std::lround(x1)));
  const int iy0 = std::max(0, static_cast<int>(std::lround(y0))), iy1 = std::min(height, static_cast<int>(std::lround(y1)));
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) Blend(x, y, color, 1.0f);
}

void MapCanvas::FillDisc(Vector2 centre, float radius, Color color) {
  const int x0 = static_cast<int>(std::floor(centre.x - radius)), x1 = static_cast<int>(std::ceil(centre.x + radius));
  const int y0 = static_cast<int>(std::floor(centre.y - radius)), y1 = static_cast<int>(std::ceil(centre.y + radius));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = Vector2::Distance({x + 0.5f, y + 0.5f}, centre);
      // Fades the rim over one pixel: with radius 5, a pixel centre 4.5 away is fully covered, one
      // at 5 half, and one at 5.5 not at all.
      Blend(x, y, color, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
    }
}

Vector2 MapCanvas::Measure(const FontAtlas& font, std::string_view text, int set) const {
  float w = 0.0f;
  const std::string s(text);
  // NextCodepoint moves `i` on itself, so a character of several bytes counts once.
  for (size_t i = 0; i < s.size();) w += font.GetGlyph(TextLayout::NextCodepoint(s, i), false, set).advance;
  return {w, font.BakedPixelHeight(set)};
}

void MapCanvas::Text(const FontAtlas& font, std::string_view text, int set, Vector2 centre, bool vertical, Color color,
                     Color halo) {
  const Vector2 size = Measure(font, text, set);
  const float ascent = font.AscentFraction() * size.y;
  const std::vector<uint8_t>& atlas = font.Pixels();
  const int aw = font.AtlasWidth(), ah = font.AtlasHeight();
  // Pen position in text space (x along the text, y down), mapped to the picture.
  auto place = [&](float tx, float ty) {
    const float lx = tx - size.x * 0.5f, ly = ty - size.y * 0.5f;
    // Vertical text is turned to read upwards: a point 10 pixels along from the text's middle
    // lands 10 pixels above `centre`.
    return vertical ? Vector2{centre.x + ly, centre.y - lx} : Vector2{centre.x + lx, centre.y + ly};
  };
  // The halo of the whole text goes down before any letter; in a single pass, each letter's halo
  // would smear the one before it.
  for (int pass = 0; pass < 2; ++pass) {
    float pen = 0.0f;
    const std::string s(text);
    for (size_t i = 0; i < s.size();) {
      const FontAtlas::Glyph& g = font.GetGlyph(TextLayout::NextCodepoint(s, i), false, set);
      // The glyph's pixel size is recovered from its texture coordinates, so letters are copied
      // one to one, without scaling.
      const int gw = static_cast<int>(std::lround((g.u1 - g.u0) * static_cast<float>(aw)));
      const int gh = static_cast<int>(std::lround((g.v1 - g.v0) * static_cast<float>(ah)));
      const int ax = static_cast<int>(std::lround(g.u0 * static_cast<float>(aw)));
      const int ay = static_cast<int>(std::lround(g.v0 * static_cast<float>(ah)));
      for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
          const float cover = atlas[static_cast<size_t>(ay + gy) * static_cast<size_t>(aw) + static_cast<size_t>(ax + gx)] / 255.0f;
          if (cover <= 0.0f) continue;
          const Vector2 p = place(pen + g.x0 + static_cast<float>(gx), ascent + g.y0 + static_cast<float>(gy));
          const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
          if (pass == 0) {
            // Spreads each glyph pixel over its 3 by 3 neighbourhood, so the halo shows one pixel
            // beyond the letter.
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) Blend(px + dx, py + dy, halo, cover * 0.6f);
          } else {
            Blend(px, py, color, cover);
          }
        }
      }
      pen += g.advance;
    }
  }
}

}  // namespace sv
