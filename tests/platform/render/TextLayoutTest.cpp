#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

namespace sv {
namespace {

const FontAtlas& Font() {
  static std::unique_ptr<FontAtlas> font = FontAtlas::Load();
  if (!font) throw std::runtime_error("DejaVu fonts missing");
  return *font;
}

struct LabelScene {
  Scene scene;
  UILabel* label = scene.CreateGameObject("Label")->AddComponent<UILabel>();
  LabelScene(std::string_view text, float width, float height, UILabel::Overflow overflow) {
    label->SetOverflow(overflow);
    label->SetSize(width, height);
    label->SetFontSize(20);
    label->SetText(text);
  }
};

float MinX(const TextLayoutResult& r) {
  float x = 1e9f;
  for (const auto& q : r.quads) x = std::min({x, q.corners[0].x, q.corners[1].x});
  return x;
}
float MaxX(const TextLayoutResult& r) {
  float x = -1e9f;
  for (const auto& q : r.quads) x = std::max({x, q.corners[2].x, q.corners[3].x});
  return x;
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  LabelScene t("Drive the patient to the hospital before the time runs out", 120, 20,
               UILabel::Overflow::ResizeHeight);
  const TextLayoutResult r = TextLayout::Layout(Font(), *t.label);
  EXPECT_GT(r.size.y, 40.0f);  // several lines
  EXPECT_LE(r.size.x, 120.0f);
  EXPECT_GE(MinX(r), -1.0f);
  EXPECT_LE(MaxX(r), 121.0f);
  // No word is split: every line break fell on a space, so the printed letters are all there.
  size_t letters = 0;
  for (char c : t.label->PrintedText()) letters += c != ' ';
  EXPECT_EQ(r.quads.size(), letters);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
  struct Case {
    UILabel::Alignment alignment;
    float expectLeft;  // where the ink starts, roughly
  };
  LabelScene probe("Siren", 200, 30, UILabel::Overflow::ClampContent);
  const float inkWidth =
      MaxX(TextLayout::Layout(Font(), *probe.label)) - MinX(TextLayout::Layout(Font(), *probe.label));
  const Case cases[] = {{UILabel::Alignment::Left, 0.0f},
                        {UILabel::Alignment::Center, (200.0f - inkWidth) * 0.5f},
                        {UILabel::Alignment::Right, 200.0f - inkWidth}};
  for (const Case& c : cases) {
    LabelScene t("Siren", 200, 30, UILabel::Overflow::ClampContent);
    t.label->SetAlignment(c.alignment);
    EXPECT_NEAR(MinX(TextLayout::Layout(Font(), *t.label)), c.expectLeft, 3.0f)
        << static_cast<int>(c.alignment);
  }
}

TEST(TextLayout, JustifiedLinesReachBothEdgesButTheLastStaysLeft) {
  LabelScene t("Take the patient to the hospital now", 150, 20, UILabel::Overflow::ResizeHeight);
  t.label->SetAlignment(UILabel::Alignment::Justified);
  const TextLayoutResult r = TextLayout::Layout(Font(), *t.label);
  ASSERT_GT(r.size.y, 20.0f);
  // The first line's ink ends at the right edge; the last line's well short of it.
  float firstLineRight = 0.0f, lastLineRight = 0.0f;
  const float firstBaseline = r.quads.front().corners[0].y, lastBaseline = r.quads.back().corners[0].y;
  for (const auto& q : r.quads) {
    if (std::abs(q.corners[0].y - firstBaseline) < 8.0f)
      firstLineRight = std::max(firstLineRight, q.corners[2].x);
    if (std::abs(q.corners[0].y - lastBaseline) < 8.0f)
      lastLineRight = std::max(lastLineRight, q.corners[2].x);
  }
  EXPECT_NEAR(firstLineRight, 150.0f, 3.0f);
  EXPECT_LT(lastLineRight, 140.0f);
}

TEST(TextLayout, ShrinkContentLowersTheFontOnlyWhenNeeded) {
  LabelScene fits("Go", 200, 30, UILabel::Overflow::ShrinkContent);
  EXPECT_EQ(TextLayout::Layout(Font(), *fits.label).fontSize, 20.0f);
  LabelScene tooLong("Emergency services on the way", 80, 20, UILabel::Overflow::ShrinkContent);
  const TextLayoutResult r = TextLayout::Layout(Font(), *tooLong.label);
  EXPECT_LT(r.fontSize, 20.0f);
  EXPECT_LE(r.size.x, 80.5f);
  EXPECT_LE(r.size.y, 20.5f);
}

TEST(TextLayout, LineLimitAndClampCutExtraLines) {
  LabelScene limited("one\ntwo\nthree", 200, 200, UILabel::Overflow::ClampContent);
  limited.label->SetMaxLineCount(2);
  EXPECT_FLOAT_EQ(TextLayout::Layout(Font(), *limited.label).size.y, 40.0f);
  LabelScene clamped("one\ntwo\nthree", 200, 45, UILabel::Overflow::ClampContent);
  EXPECT_FLOAT_EQ(TextLayout::Layout(Font(), *clamped.label).size.y, 40.0f);
}

TEST(TextLayout, UnderlineAddsABarUnderItsRunOnly) {
  LabelScene t("[u]Help[/u] me", 200, 30, UILabel::Overflow::ClampContent);
  const TextLayoutResult r = TextLayout::Layout(Font(), *t.label);
  int bars = 0;
  for (const auto& q : r.quads)
    if (q.solid) {
      ++bars;
      EXPECT_EQ(t.label->Runs()[static_cast<size_t>(q.run)].underline, true);
    }
  EXPECT_EQ(bars, 4);  // one per letter of "Help"
}

TEST(TextLayout, Utf8Decoding) {
  struct Case {
    std::string text;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x9A\x91", {0x1F691}},
      {"\xFFZ", {0xFFFD, 'Z'}},
      {"\xC3", {0xFFFD}},                    // cut short at the end
      {"\xE2\x82Z", {0xFFFD, 0xFFFD, 'Z'}},  // a sequence broken off: the lead, the stray byte, the rest
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.text.size();) got.push_back(TextLayout::NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(FontAtlas, UnknownCodePointsFallBackToAQuestionMark) {
  const FontAtlas& f = Font();
  EXPECT_EQ(f.GetGlyph(0x1F691, false).u0, f.GetGlyph('?', false).u0);
  EXPECT_NE(f.GetGlyph('A', false).u0, f.GetGlyph('A', true).u0);  // the bold face has its own glyphs
  EXPECT_GT(f.GetGlyph('W', false).advance, f.GetGlyph('i', false).advance);
}

TEST(FontAtlas, SmallTextReadsFromASmallBakedSize) {
  const FontAtlas& f = Font();
  ASSERT_EQ(f.SetCount(), 3);
  const std::pair<float, int> cases[] = {{6.0f, 0}, {14.0f, 0}, {20.0f, 1}, {30.0f, 2}, {200.0f, 2}};
  for (auto [pixels, set] : cases) EXPECT_EQ(f.ChooseSet(pixels), set) << pixels;
  // Every size lays the text out alike, so drawing it smaller never reflows it; only the ink differs
  // by the rounding of each size's glyph boxes.
  LabelScene t("Ambulance 112 is on its way to the hospital", 150, 30, UILabel::Overflow::ResizeHeight);
  const TextLayoutResult reference = TextLayout::Layout(f, *t.label);
  for (int set = 0; set < f.SetCount(); ++set) {
    const TextLayoutResult r = TextLayout::Layout(f, *t.label, set);
    EXPECT_EQ(r.size, reference.size) << set;
    ASSERT_EQ(r.quads.size(), reference.quads.size()) << set;
    for (size_t i = 0; i < r.quads.size(); ++i)
      EXPECT_NEAR(r.quads[i].corners[0].x, reference.quads[i].corners[0].x, 1.5f) << set << " glyph " << i;
  }
}

// Kerning reads the font file for as long as the atlas lives, well after loading: "AV" sits tighter
// than its letters' advances, in both faces, while "HH" keeps them.
TEST(FontAtlas, KerningReadsTheFontLongAfterLoading) {
  auto font = FontAtlas::Load();
  ASSERT_NE(font, nullptr);
  for (int i = 0; i < 3; ++i) (void)FontAtlas::Load();  // atlases made and gone in between
  for (bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "bold" : "regular");
    EXPECT_LT(font->Kerning('A', 'V', bold), -0.2f);
    EXPECT_EQ(font->Kerning('H', 'H', bold), 0.0f);
  }
}

TEST(FontAtlas, MissingFontIsLoggedAndGivesNothing) {
  LogCapture log;
  EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf"), nullptr);
  EXPECT_TRUE(log.Contains("render: font /nonexistent/font.ttf could not be read"));
}

}  // namespace
}  // namespace sv
