#pragma once
// A widget that prints text. The raw text (markup included) is kept exactly as set and can be read
// back; it is parsed into styled runs once per change.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextMarkup.h"
#include "platform/ui/UIWidget.h"

namespace sv {

class UILabel;

/// Lays text out with real font metrics; the renderer installs one so that self-sizing labels fit
/// their text. Headless, none is installed and labels keep the size they were given.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  /// Size in UI units of the label's runs at its font size, wrapped at `maxWidth` (infinite: one
  /// line per line break).
  virtual Vector2 Measure(const UILabel& label, float maxWidth) const = 0;
};

class UILabel : public UIWidget {
 public:
  enum class Alignment { Left, Center, Right, Justified };
  enum class Overflow {
    ShrinkContent,  ///< The font shrinks until the text fits the rectangle.
    ClampContent,   ///< Text beyond the rectangle is cut off.
    ResizeFreely,   ///< The rectangle grows to fit the text.
    ResizeHeight,   ///< The height grows; lines wrap at the width.
  };

  /// The text as set, markup included.
  const std::string& Text() const { return text; }
  void SetText(std::string_view value);
  /// The printed text, markup removed.
  const std::string& PrintedText() const { return printed; }
  /// The styled runs a renderer prints, in order. With markup off, one run of the raw text.
  const std::vector<TextRun>& Runs() const { return runs; }
  /// The final colour of a run: its markup colour times the label's tint (unless the run ignores the
  /// tint), its alpha times the label's final alpha either way.
  Color RunColor(const TextRun& run) const;

  /// Markup is on by default; off prints the raw text.
  bool SupportsMarkup() const { return markup; }
  void SetSupportsMarkup(bool value);

  /// Font size in UI units (the height of a line); 20 by default.
  int FontSize() const { return fontSize; }
  void SetFontSize(int value);
  /// A font name the renderer resolves; empty means the interface's default font.
  const std::string& FontName() const { return fontName; }
  void SetFontName(std::string value) { fontName = std::move(value); }
  Alignment GetAlignment() const { return alignment; }
  void SetAlignment(Alignment value) { alignment = value; }
  Overflow GetOverflow() const { return overflow; }
  void SetOverflow(Overflow value);
  /// 0: as many lines as fit.
  int MaxLineCount() const { return maxLines; }
  void SetMaxLineCount(int value) { maxLines = value < 0 ? 0 : value; }

  bool IsDrawable() const override { return true; }

  /// ResizeFreely and ResizeHeight labels take the measured size of their text (done on every text,
  /// font size or overflow change; call it after changing the width of a ResizeHeight label).
  void FitToText();
  /// The measurer used by every label; null removes it.
  static void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

  /// Bumped on every text or markup change (a renderer can cache its glyph layout against it).
  unsigned Revision() const { return revision; }

 private:
  void Reparse();

  std::string text;
  std::string printed;
  std::vector<TextRun> runs;
  std::string fontName;
  int fontSize = 20;
  Alignment alignment = Alignment::Left;
  Overflow overflow = Overflow::ShrinkContent;
  int maxLines = 0;
  bool markup = true;
  unsigned revision = 0;
};

}  // namespace sv
