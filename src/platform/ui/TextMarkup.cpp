/*
 * Turns bracket markup into styled text runs in one pass. At each '[' Symbol either applies a tag
 * to the parser's colour stack and flag counters and gives its length, or returns 0 and the
 * bracket is printed. Append then adds each character to the last run, or starts a new run when
 * the style differs. Strip joins the text of the runs.
 */
#include "platform/ui/TextMarkup.h"

#include <array>

namespace sv {

bool TextRun::SameStyle(const TextRun& o) const {
  return color == o.color && bold == o.bold && italic == o.italic && underline == o.underline &&
         strikethrough == o.strikethrough && superscript == o.superscript && subscript == o.subscript &&
         ignoreTint == o.ignoreTint;
}

namespace {

enum Flag { Bold, Italic, Underline, Strike, Sup, Sub, IgnoreTint, FlagCount };

struct Tag {
  std::string_view open;
  std::string_view close;
  Flag flag;
};
// The closing bracket is part of each tag, so "[s]" cannot match the start of "[sup]" and the
// order here does not matter.
constexpr std::array<Tag, FlagCount> kTags = {{
    {"[b]", "[/b]", Bold},
    {"[i]", "[/i]", Italic},
    {"[u]", "[/u]", Underline},
    {"[s]", "[/s]", Strike},
    {"[sup]", "[/sup]", Sup},
    {"[sub]", "[/sub]", Sub},
    {"[c]", "[/c]", IgnoreTint},
}};

class Parser {
 public:
  // White is the base colour and is never popped, so colors.back() is always valid.
  explicit Parser(std::string_view text) : text(text) { colors.push_back(Color::white()); }

  std::vector<TextRun> Run() {
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '[') {
        if (const size_t used = Symbol(i)) {
          i += used;
          styleChanged = true;
          continue;
        }
      }
      Append(text[i]);
      ++i;
    }
    return std::move(runs);
  }

 private:
  /// Length of the markup tag at `at` (applied), or 0 when the bracket is plain text.
  size_t Symbol(size_t at) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("[-]")) {
      if (colors.size() > 1) colors.pop_back();
      return 3;
    }
    for (const Tag& tag : kTags) {
      if (rest.starts_with(tag.open)) {
        ++depth[tag.flag];
        return tag.open.size();
      }
      if (rest.starts_with(tag.close)) {
        if (depth[tag.flag] > 0) --depth[tag.flag];
        return tag.close.size();
      }
    }
    for (size_t digits : {size_t{6}, size_t{8}}) {
      // For "[FF0000]" digits is 6 and the closing bracket must stand at index 7. The size check
      // comes first to keep that index in range.
      if (rest.size() >= digits + 2 && rest[digits + 1] == ']') {
        Color c;
        if (Color::TryParseHex(rest.substr(1, digits), c)) {
          colors.push_back(c);
          return digits + 2;
        }
      }
    }
    return 0;
  }

  void Append(char ch) {
    if (!styleChanged && !runs.empty()) {
      runs.back().text.push_back(ch);
      return;
    }
    styleChanged = false;
    TextRun style;
    style.color = colors.back();
    style.bold = depth[Bold] > 0;
    style.italic = depth[Italic] > 0;
    style.underline = depth[Underline] > 0;
    style.strikethrough = depth[Strike] > 0;
    style.superscript = depth[Sup] > 0;
    style.subscript = depth[Sub] > 0;
    style.ignoreTint = depth[IgnoreTint] > 0;
    // Tags that cancel out start no new run: "a[b][/b]c" stays one run, "ac".
    if (runs.empty() || !runs.back().SameStyle(style)) runs.push_back(std::move(style));
    runs.back().text.push_back(ch);
  }

  std::string_view text;
  std::vector<Color> colors;
  // Counters rather than switches: in "[b][b]x[/b]y" the y is still bold.
  std::array<int, FlagCount> depth{};
  std::vector<TextRun> runs;
  bool styleChanged = true;  // a tag was read since the last character
};

}  // namespace

namespace TextMarkup {

std::vector<TextRun> Parse(std::string_view text) { return Parser(text).Run(); }

std::string Strip(std::string_view text) {
  std::string out;
  for (const TextRun& run : Parse(text)) out += run.text;
  return out;
}

}  // namespace TextMarkup
}  // namespace sv
