/*
 * Feeds markup strings to TextMarkup::Parse and compares the runs that come out with a table of
 * expected ones. Parsed runs and expected rows both pass through Describe, so they are compared as
 * short strings and a failure prints in readable form. Every table row also checks
 * TextMarkup::Strip against the text of the parsed runs joined together. A separate test reads the
 * style flags directly where two styles overlap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TextMarkup.h"

namespace sv {
namespace {

// One expected run written compactly: text, colour as hex ("" = white), and style letters
// (b bold, i italic, u underline, s strike, ^ superscript, _ subscript, c ignore tint).
struct R {
  std::string text;
  std::string hex;
  std::string style;
};

// Gives one line per run; bold white text Speed: becomes "Speed:" white [b]. Letters are added in
// a fixed order, so equal flags give equal text however the tags were nested.
std::string Describe(const TextRun& run) {
  std::string s =
      "\"" + run.text + "\" " + (run.color == Color::white() ? std::string("white") : run.color.ToHex());
  // Appended separately so that colours differing only in alpha never describe alike, whatever
  // ToHex prints.
  if (run.color.a != 1.0f) s += " a=" + std::to_string(run.color.a);
  s += " [";
  if (run.bold) s += 'b';
  if (run.italic) s += 'i';
  if (run.underline) s += 'u';
  if (run.strikethrough) s += 's';
  if (run.superscript) s += '^';
  if (run.subscript) s += '_';
  if (run.ignoreTint) s += 'c';
  return s + "]";
}

// Expands the shorthand into a real TextRun and formats that, so both sides of the comparison
// share one formatter. An empty hex keeps the default colour of TextRun, which the table relies on
// being white.
std::string Describe(const R& r) {
  TextRun run;
  run.text = r.text;
  if (!r.hex.empty()) {
    EXPECT_TRUE(Color::TryParseHex(r.hex, run.color)) << r.hex;
  }
  for (char ch : r.style) {
    switch (ch) {
      case 'b': run.bold = true; break;
      case 'i': run.italic = true; break;
      case 'u': run.underline = true; break;
      case 's': run.strikethrough = true; break;
      case '^': run.superscript = true; break;
      case '_': run.subscript = true; break;
      case 'c': run.ignoreTint = true; break;
      // A mistyped style letter in the table fails the test instead of quietly weakening the
      // expectation.
      default: ADD_FAILURE() << "unknown style letter " << ch;
    }
  }
  return Describe(run);
}

struct Case {
  const char* name;
  std::string markup;
  std::vector<R> runs;
};

class MarkupTable : public ::testing::TestWithParam<Case> {};

TEST_P(MarkupTable, ParsesIntoRuns) {
  const Case& c = GetParam();
  std::vector<std::string> got, want;
  std::string printed;
  for (const TextRun& run : TextMarkup::Parse(c.markup)) {
    got.push_back(Describe(run));
    printed += run.text;
  }
  for (const R& r : c.runs) want.push_back(Describe(r));
  // Whole vectors are compared, so a run that is missing, extra or split in the wrong place fails
  // as well as a wrong style.
  EXPECT_EQ(got, want) << "markup: " << c.markup;
  EXPECT_EQ(TextMarkup::Strip(c.markup), printed);
}

// Colours form a stack and [-] removes one level: r, g, r, w come out red, green, red, white.
// Nested equal style tags are counted, so in [b]a[b]b[/b]c[/b]d the first close leaves c bold.
// Neighbouring text with the same look forms a single run, which is why a[b][/b]b is just ab. A
// bracket that starts no known tag or 6 or 8 digit colour stays as text. The lambda turns the row
// name into the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Constructs, MarkupTable,
    ::testing::Values(
        Case{"Plain", "Exit the vehicle", {{"Exit the vehicle", "", ""}}}, Case{"Empty", "", {}},
        Case{"ColourThenPop", "[FFAA11]Hot[-] cold", {{"Hot", "FFAA11", ""}, {" cold", "", ""}}},
        Case{"LowercaseHex", "[ffaa11]x", {{"x", "FFAA11", ""}}},
        Case{"NestedColoursPopOneAtATime",
             "[FF0000]r[00FF00]g[-]r[-]w",
             {{"r", "FF0000", ""}, {"g", "00FF00", ""}, {"r", "FF0000", ""}, {"w", "", ""}}},
        Case{"EightDigitsCarryAlpha", "[FF000080]x", {{"x", "FF000080", ""}}},
        Case{"Bold", "[b]Speed:[/b] 4 mph", {{"Speed:", "", "b"}, {" 4 mph", "", ""}}},
        Case{"TitleText",
             "[003380]Sirenvale -[-] [008033]Wrenfield[-]",
             {{"Sirenvale -", "003380", ""}, {" ", "", ""}, {"Wrenfield", "008033", ""}}},
        Case{"BracketsAroundIgnoreTint",
             "Accept [[c]LB[/c]]",
             {{"Accept [", "", ""}, {"LB", "", "c"}, {"]", "", ""}}},
        Case{"IgnoreTintThenColourToEnd",
             "Find them!\n[c][333333]Now.",
             {{"Find them!\n", "", ""}, {"Now.", "333333", "c"}}},
        Case{"Superscript",
             "a\n[sup][FFBB00]12[-] jobs[/sup]",
             {{"a\n", "", ""}, {"12", "FFBB00", "^"}, {" jobs", "", "^"}}},
        Case{"OtherStyles",
             "[i]i[/i][u]u[/u][s]s[/s][sub]2[/sub]",
             {{"i", "", "i"}, {"u", "", "u"}, {"s", "", "s"}, {"2", "", "_"}}},
        Case{"BoldInsideColour", "[b][33FF33]Locked![-][/b]", {{"Locked!", "33FF33", "b"}}},
        Case{"NestedSameTagNeedsTwoCloses", "[b]a[b]b[/b]c[/b]d", {{"abc", "", "b"}, {"d", "", ""}}},
        Case{"UnclosedTagRunsToTheEnd", "[b]bold to the end", {{"bold to the end", "", "b"}}},
        Case{"UnclosedColourRunsToTheEnd", "[FF0000]red", {{"red", "FF0000", ""}}},
        Case{"NonHexDigitIsLiteral", "[GG0000]x", {{"[GG0000]x", "", ""}}},
        Case{"FiveDigitsAreLiteral", "[FF000]x", {{"[FF000]x", "", ""}}},
        Case{"SevenDigitsAreLiteral", "[FF00000]x", {{"[FF00000]x", "", ""}}},
        Case{"LoneOpenBracket", "a [ b", {{"a [ b", "", ""}}},
        Case{"BracketAtTheEnd", "end[", {{"end[", "", ""}}},
        Case{"UnfinishedTagAtTheEnd", "x[b", {{"x[b", "", ""}}},
        Case{"UnknownTagIsLiteral", "[KEY] to exit", {{"[KEY] to exit", "", ""}}},
        Case{"UppercaseTagIsLiteral", "[B]x[/B]", {{"[B]x[/B]", "", ""}}},
        Case{"StrayCloseAndPopAreDropped", "a[/b][-]b", {{"ab", "", ""}}},
        Case{"EmptyStyleSpanLeavesNoRun", "a[b][/b]b", {{"ab", "", ""}}},
        Case{"DoubleBracketsAroundText", "[[x]]", {{"[[x]]", "", ""}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TextMarkup, OverlappingStylesSplitAtEachChange) {
  // The tags close in the order they opened, not the reverse. Closing b must leave c in force,
  // giving a bold, b bold and untinted, c untinted only, and d plain.
  const std::vector<TextRun> runs = TextMarkup::Parse("[b]a[c]b[/b]c[/c]d");
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_TRUE(runs[0].bold && !runs[0].ignoreTint);
  EXPECT_TRUE(runs[1].bold && runs[1].ignoreTint);
  EXPECT_TRUE(!runs[2].bold && runs[2].ignoreTint);
  EXPECT_TRUE(!runs[3].bold && !runs[3].ignoreTint);
  EXPECT_EQ(runs[3].text, "d");
}

}  // namespace
}  // namespace sv
