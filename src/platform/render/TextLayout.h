#pragma once
// Lays a label's styled runs out with a font atlas: words wrap at the label's width (unless it
// resizes freely), lines follow the alignment, superscript and subscript shrink and shift, bold uses
// the bold face, italic leans, underline and strike-through add bars, and shrinking labels lower
// their font size until the text fits.

#include <array>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UILabel.h"

namespace sv {

class FontAtlas;

struct TextQuad {
  /// Corners in the label's rectangle space (UI units, origin at its lower-left, y up): lower-left,
  /// upper-left, upper-right, lower-right.
  std::array<Vector2, 4> corners;
  /// Atlas region (u0, v0) top-left .. (u1, v1) bottom-right; unused for solid quads.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  /// Bars (underline, strike-through) are filled, not read from the atlas.
  bool solid = false;
  /// The run the quad belongs to (index into the label's Runs()).
  int run = 0;
};

struct TextLayoutResult {
  std::vector<TextQuad> quads;
  /// Size of the laid-out text in UI units.
  Vector2 size;
  /// The font size used (smaller than the label's when it had to shrink).
  float fontSize = 0.0f;
};

namespace TextLayout {
/// Lays out `label` inside its own rectangle (width and height from the label), with the glyphs of
/// the font's size set `set` (the largest by default; pick the one nearest the size on the screen).
TextLayoutResult Layout(const FontAtlas& font, const UILabel& label, int set = -1);
/// The size of the label's text at its font size, wrapped at `maxWidth` (infinite: no wrapping).
Vector2 Measure(const FontAtlas& font, const UILabel& label, float maxWidth);
/// The next code point of UTF-8 text at `i` (advanced past it); bad bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);
}  // namespace TextLayout

}  // namespace sv
