#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/FontAtlas.h"

namespace sv::TextLayout {

uint32_t NextCodepoint(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + static_cast<size_t>(k) >= text.size() || (byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

namespace {

struct Item {
  uint32_t cp;
  int run;
  float scale;    // glyph scale relative to the line's font size (superscript is smaller)
  float rise;     // baseline shift in line heights (up positive)
  float advance;  // in UI units, kerning with the previous item included
};

struct Line {
  std::vector<Item> items;
  float width = 0.0f;
  bool wrapped = false;  // ended by wrapping, not by a line break or the end of the text
};

constexpr float kScriptScale = 0.62f;

float ItemAdvance(const FontAtlas& font, const TextRun& run, uint32_t cp, uint32_t prev, float unit,
                  int set) {
  const float s = (run.superscript || run.subscript) ? kScriptScale : 1.0f;
  float a = font.GetGlyph(cp, run.bold, set).advance;
  if (prev) a += font.Kerning(prev, cp, run.bold, set);
  return a * unit * s;
}

// Breaks the runs into lines at line breaks and, when `maxWidth` is finite, at spaces.
std::vector<Line> BreakLines(const FontAtlas& font, const std::vector<TextRun>& runs, float fontSize,
                             float maxWidth, int set) {
  const float unit = fontSize / font.BakedPixelHeight(set);
  std::vector<Line> lines(1);
  uint32_t prev = 0;
  for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
    const TextRun& run = runs[static_cast<size_t>(r)];
    const float scale = (run.superscript || run.subscript) ? kScriptScale : 1.0f;
    const float rise = run.superscript ? 0.38f : (run.subscript ? -0.12f : 0.0f);
    for (size_t i = 0; i < run.text.size();) {
      const uint32_t cp = NextCodepoint(run.text, i);
      if (cp == '\r') continue;
      if (cp == '\n') {
        lines.emplace_back();
        prev = 0;
        continue;
      }
      Line* line = &lines.back();
      const float adv = ItemAdvance(font, run, cp, prev, unit, set);
      if (cp != ' ' && line->width + adv > maxWidth && !line->items.empty()) {
        // Wrap at the last space of the line, carrying the word that follows it.
        auto space = std::find_if(line->items.rbegin(), line->items.rend(),
                                  [](const Item& it) { return it.cp == ' '; });
        Line next;
        if (space != line->items.rend()) {
          auto cut = space.base();  // first item after the space
          next.items.assign(cut, line->items.end());
          line->items.erase(cut - 1, line->items.end());
        }
        // A single word longer than the line breaks where it is.
        line->width = 0.0f;
        for (const Item& it : line->items) line->width += it.advance;
        if (!next.items.empty())
          next.items.front().advance = ItemAdvance(font, runs[static_cast<size_t>(next.items.front().run)],
                                                   next.items.front().cp, 0, unit, set);
        for (const Item& it : next.items) next.width += it.advance;
        line->wrapped = true;
        lines.push_back(std::move(next));
        line = &lines.back();
      }
      const float a = line->items.empty() ? ItemAdvance(font, run, cp, 0, unit, set) : adv;
      line->items.push_back({cp, r, scale, rise, a});
      line->width += a;
      prev = cp;
    }
  }
  // Trailing spaces do not count towards alignment.
  for (Line& l : lines)
    while (!l.items.empty() && l.items.back().cp == ' ') {
      l.width -= l.items.back().advance;
      l.items.pop_back();
    }
  return lines;
}

bool Wraps(const UILabel& label) { return label.GetOverflow() != UILabel::Overflow::ResizeFreely; }

float WidestLine(const std::vector<Line>& lines) {
  float w = 0.0f;
  for (const Line& l : lines) w = std::max(w, l.width);
  return w;
}

}  // namespace

Vector2 Measure(const FontAtlas& font, const UILabel& label, float maxWidth) {
  const auto fontSize = static_cast<float>(label.FontSize());
  std::vector<Line> lines = BreakLines(font, label.Runs(), fontSize, maxWidth, -1);
  if (label.MaxLineCount() > 0 && static_cast<int>(lines.size()) > label.MaxLineCount())
    lines.resize(static_cast<size_t>(label.MaxLineCount()));
  return {std::ceil(WidestLine(lines)), fontSize * static_cast<float>(lines.size())};
}

TextLayoutResult Layout(const FontAtlas& font, const UILabel& label, int set) {
  TextLayoutResult result;
  const float boxW = label.Width(), boxH = label.Height();
  const float wrapWidth = Wraps(label) ? boxW : std::numeric_limits<float>::infinity();
  float fontSize = static_cast<float>(std::max(1, label.FontSize()));
  const size_t maxLines = label.MaxLineCount() > 0 ? static_cast<size_t>(label.MaxLineCount()) : SIZE_MAX;
  std::vector<Line> lines = BreakLines(font, label.Runs(), fontSize, wrapWidth, -1);
  if (label.GetOverflow() == UILabel::Overflow::ShrinkContent) {
    // Smaller until the text fits both ways (or the font is too small to read anyway).
    while (fontSize > 4.0f &&
           (WidestLine(lines) > boxW + 0.5f ||
            fontSize * static_cast<float>(std::min(lines.size(), maxLines)) > boxH + 0.5f ||
            lines.size() > maxLines)) {
      fontSize -= 1.0f;
      lines = BreakLines(font, label.Runs(), fontSize, wrapWidth, -1);
    }
  }
  if (lines.size() > maxLines) lines.resize(maxLines);
  if (label.GetOverflow() == UILabel::Overflow::ClampContent) {
    const auto fit = static_cast<size_t>(std::max(1.0f, std::floor(boxH / fontSize + 0.01f)));
    if (lines.size() > fit) lines.resize(fit);
  }
  result.fontSize = fontSize;
  // Lines are broken and advanced with the largest size's metrics whichever size draws the glyphs, so
  // a label never reflows when it is drawn smaller or larger on the screen.
  const float unit = fontSize / font.BakedPixelHeight();
  const float glyphUnit = fontSize / font.BakedPixelHeight(set);
  const float textH = fontSize * static_cast<float>(lines.size());
  result.size = {WidestLine(lines), textH};

  // Vertical placement follows the pivot row: top pivots hang from the top, bottom ones sit on the
  // bottom, the rest are centred.
  float top = boxH;
  switch (label.GetPivot()) {
    case UIWidget::Pivot::TopLeft:
    case UIWidget::Pivot::Top:
    case UIWidget::Pivot::TopRight: top = boxH; break;
    case UIWidget::Pivot::BottomLeft:
    case UIWidget::Pivot::Bottom:
    case UIWidget::Pivot::BottomRight: top = textH; break;
    default: top = (boxH + textH) * 0.5f;
  }

  const std::vector<TextRun>& runs = label.Runs();
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = 0.0f;
    switch (label.GetAlignment()) {
      case UILabel::Alignment::Center: x = (boxW - line.width) * 0.5f; break;
      case UILabel::Alignment::Right: x = boxW - line.width; break;
      default: x = 0.0f;
    }
    // Justified lines spread their slack over the spaces; a paragraph's last line stays left.
    float spaceExtra = 0.0f;
    if (label.GetAlignment() == UILabel::Alignment::Justified && line.wrapped) {
      const auto spaces =
          std::count_if(line.items.begin(), line.items.end(), [](const Item& it) { return it.cp == ' '; });
      if (spaces > 0) spaceExtra = std::max(0.0f, boxW - line.width) / static_cast<float>(spaces);
    }
    const float baseline = top - fontSize * static_cast<float>(li) - fontSize * font.AscentFraction();
    for (const Item& item : line.items) {
      const TextRun& run = runs[static_cast<size_t>(item.run)];
      const float s = glyphUnit * item.scale;
      const float penX =
          x + (item.advance - font.GetGlyph(item.cp, run.bold).advance * unit * item.scale);  // kerning lead
      const float base = baseline + item.rise * fontSize;
      if (item.cp != ' ') {
        const FontAtlas::Glyph& g = font.GetGlyph(item.cp, run.bold, set);
        TextQuad q;
        const float left = penX + g.x0 * s, right = penX + g.x1 * s;
        const float up = base - g.y0 * s, down = base - g.y1 * s;
        const float lean = run.italic ? 0.2f : 0.0f;
        q.corners = {Vector2(left + lean * (down - base), down), Vector2(left + lean * (up - base), up),
                     Vector2(right + lean * (up - base), up), Vector2(right + lean * (down - base), down)};
        q.u0 = g.u0;
        q.v0 = g.v0;
        q.u1 = g.u1;
        q.v1 = g.v1;
        q.run = item.run;
        result.quads.push_back(q);
      }
      auto bar = [&](float y, float thickness) {
        TextQuad q;
        q.solid = true;
        q.run = item.run;
        q.corners = {Vector2(x, y), Vector2(x, y + thickness), Vector2(x + item.advance, y + thickness),
                     Vector2(x + item.advance, y)};
        result.quads.push_back(q);
      };
      const float thick = std::max(1.0f, fontSize * 0.06f);
      if (run.underline) bar(base - fontSize * 0.12f, thick);
      if (run.strikethrough) bar(base + fontSize * 0.28f * item.scale, thick);
      x += item.advance + (item.cp == ' ' ? spaceExtra : 0.0f);
    }
  }
  return result;
}

}  // namespace sv::TextLayout
