#pragma once
// The inline markup of interface texts:
//   [RRGGBB] ... [-]   a colour (six hex digits; [RRGGBBAA] also sets alpha); colours nest, [-] pops one
//   [b] ... [/b]       bold            [i] ... [/i]      italic
//   [u] ... [/u]       underline       [s] ... [/s]      strike-through
//   [sup] ... [/sup]   superscript     [sub] ... [/sub]  subscript
//   [c] ... [/c]       the run ignores the label's tint
// Anything else in square brackets is plain text and shows as written ("[[c]LB[/c]]" shows "[LB]"
// with LB as a [c] run; "[GG0000]", "[b" and a lone "[" stay literal). A style left open runs to the
// end of the text; a closing tag or [-] with nothing open is dropped.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace sv {

/// A stretch of printed text with one style. `text` may hold line breaks.
struct TextRun {
  std::string text;
  /// The markup colour (white outside any colour tag), alpha included.
  Color color = Color::white();
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool superscript = false;
  bool subscript = false;
  /// [c]: drawn in `color` alone, not multiplied by the label's tint.
  bool ignoreTint = false;

  /// Same style (text not compared).
  bool SameStyle(const TextRun& other) const;
};

namespace TextMarkup {
/// Splits `text` into runs; neighbouring runs always differ in style; no run is empty.
std::vector<TextRun> Parse(std::string_view text);
/// The text with every markup tag removed, as it is printed.
std::string Strip(std::string_view text);
}  // namespace TextMarkup

}  // namespace sv
