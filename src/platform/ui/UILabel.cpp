/*
 * Keeps a label's runs, printed text and size in step with its raw text. Text and markup changes
 * go through Reparse, which ends in FitToText; font size and overflow changes only refit. One
 * measurer is shared by all labels.
 */
#include "platform/ui/UILabel.h"

#include <limits>

namespace sv {
namespace {
std::shared_ptr<const TextMeasurer>& Measurer() {
  static std::shared_ptr<const TextMeasurer> measurer;
  return measurer;
}
}  // namespace

void UILabel::SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  Measurer() = std::move(measurer);
}

void UILabel::SetFontSize(int value) {
  fontSize = value > 0 ? value : 1;
  FitToText();
}

void UILabel::SetOverflow(Overflow value) {
  overflow = value;
  FitToText();
}

void UILabel::FitToText() {
  // With no measurer, or in the two other overflow modes, the size stays as it is.
  const TextMeasurer* measurer = Measurer().get();
  if (!measurer) return;
  if (overflow == Overflow::ResizeFreely) {
    const Vector2 size = measurer->Measure(*this, std::numeric_limits<float>::infinity());
    SetSize(size.x, size.y);
  } else if (overflow == Overflow::ResizeHeight) {
    SetHeight(measurer->Measure(*this, Width()).y);
  }
}

void UILabel::SetText(std::string_view value) {
  if (value == text) return;  // the game sets the same text every frame: parse only on a change
  text = value;
  Reparse();
}

void UILabel::SetSupportsMarkup(bool value) {
  if (value == markup) return;
  markup = value;
  Reparse();
}

void UILabel::Reparse() {
  if (markup) {
    runs = TextMarkup::Parse(text);
  } else {
    runs.clear();
    if (!text.empty()) runs.push_back(TextRun{.text = text});
  }
  printed.clear();
  for (const TextRun& run : runs) printed += run.text;
  // Runs are complete before FitToText, because the measurer works from them.
  ++revision;
  FitToText();
}

Color UILabel::RunColor(const TextRun& run) const {
  const Color tint = GetColor();
  Color c =
      run.ignoreTint ? run.color : Color(run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b);
  // The alpha is scaled even when the tint is ignored: a run alpha of 0.8 under a final alpha of
  // 0.5 gives 0.4.
  c.a = run.color.a * FinalAlpha();
  return c;
}

}  // namespace sv
