/*
 * Checks the colour type's conversions and arithmetic against values worked out by hand. One table
 * of HSV and RGB pairs is read in both directions, and a sweep round the hue circle then looks for
 * errors between the table's points. Hex parsing is tested for what it accepts and for leaving its
 * output alone on a refusal, and hex writing for clamping and rounding. Comparisons mostly go
 * through Near, which includes alpha.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MathTestUtil.h"
#include "platform/math/Color.h"

namespace sv {
namespace {

// Hue is a fraction of a full turn, so 1/3 is green and 2/3 is blue, not degrees.
struct HsvCase {
  float h, s, v;
  Color rgb;
};

// Both conversion tests read these rows, so each must hold in either direction: hue stays below 1,
// and greys carry hue 0. Last row: the lowest channel is 0.8 * (1 - 0.5) = 0.4, blue is the
// highest at 0.8, and hue 0.75 lies halfway from blue to magenta, which puts red at 0.6.
const HsvCase kHsvCases[] = {
    {0, 1, 1, Color::red()},       {1.0f / 3, 1, 1, Color::green()}, {2.0f / 3, 1, 1, Color::blue()},
    {1.0f / 6, 1, 1, {1, 1, 0}},   {0.5f, 1, 1, Color::cyan()},      {5.0f / 6, 1, 1, Color::magenta()},
    {0.5f, 0.5f, 1, {0.5f, 1, 1}},  // the light cyan of a highlighted handle
    {0, 0, 0.5f, Color::gray()},   {0, 0, 0, Color::black()},        {0.75f, 0.5f, 0.8f, {0.6f, 0.4f, 0.8f}},
};

TEST(ColorTest, HsvToRgbKnownColours) {
  for (const HsvCase& c : kHsvCases) {
    EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), c.rgb)) << c.h << ", " << c.s << ", " << c.v;
  }
  EXPECT_TRUE(Near(Color::HSVToRGB(1, 1, 1), Color::red()));  // hue wraps
  EXPECT_TRUE(Near(Color::HSVToRGB(0, 1, 2), {2, 0, 0}));     // HDR keeps the value
  EXPECT_TRUE(Near(Color::HSVToRGB(0, 1, 2, false), Color::red()));
}

TEST(ColorTest, RgbToHsvKnownColours) {
  for (const HsvCase& c : kHsvCases) {
    // Starting at -1, which no row expects, makes an output that was never written fail.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
    EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
    if (c.s > 0) {
      EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
    } else {
      EXPECT_EQ(h, 0.0f) << "grey has no hue";
    }
  }
}

TEST(ColorTest, HsvRoundTripsOverTheWholeWheel) {
  for (int hi = 0; hi < 24; ++hi) {
    for (float s : {0.1f, 0.5f, 1.0f}) {
      for (float v : {0.2f, 0.7f, 1.0f}) {
        const float h = hi / 24.0f;
        float h2, s2, v2;
        Color::RGBToHSV(Color::HSVToRGB(h, s, v), h2, s2, v2);
        // Hue is circular: a red that went in as 0 may come back as 0.999999. The plain difference
        // is then almost 1, while 1 minus it is the true small error.
        const float hueError = std::fabs(h2 - h);
        EXPECT_LT(Mathf::Min(hueError, 1 - hueError), 1e-5f) << h << ", " << s << ", " << v;
        EXPECT_NEAR(s2, s, 1e-5f);
        EXPECT_NEAR(v2, v, 1e-5f);
      }
    }
  }
}

struct HexCase {
  const char* text;
  bool ok;
  Color color;
};

TEST(ColorTest, TryParseHexAcceptsOnlySixOrEightHexDigits) {
  // 0.25 * 255 is 63.75, which no pair of hex digits can produce, so a partly written colour can't
  // pass for the untouched one.
  const Color untouched(0.25f, 0.25f, 0.25f, 0.25f);
  const HexCase cases[] = {
      {"FFAA11", true, {1, 170 / 255.0f, 17 / 255.0f, 1}},
      {"ffaa11", true, {1, 170 / 255.0f, 17 / 255.0f, 1}},
      {"000000", true, Color::black()},
      {"FFAA1180", true, {1, 170 / 255.0f, 17 / 255.0f, 128 / 255.0f}},
      {"FFAA1G", false, untouched},
      {"GFAA11", false, untouched},
      {"ffaa1g", false, untouched},
      {"FFAA1", false, untouched},
      {"FFAA11F", false, untouched},
      {"#FFAA11", false, untouched},
      {"FF AA1", false, untouched},
      {"-1AA11", false, untouched},
      {"", false, untouched},
      {"FFAA11FF00", false, untouched},
  };
  for (const HexCase& c : cases) {
    // Reset for each row, or a colour parsed by an earlier row could hide a write made by a
    // failing one.
    Color out = untouched;
    EXPECT_EQ(Color::TryParseHex(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_TRUE(Near(out, c.color)) << '"' << c.text << '"';
  }
}

TEST(ColorTest, ToHexIsUppercaseRgbAndRoundTrips) {
  EXPECT_EQ(Color::red().ToHex(), "FF0000");
  EXPECT_EQ(Color(2, -1, 0).ToHex(), "FF0000");    // clamped
  EXPECT_EQ(Color::gray().ToHex(), "808080");      // 127.5 goes to the even 128
  EXPECT_EQ(Color(0, 0, 1, 0).ToHex(), "0000FF");  // alpha is not written
  // Each byte is divided by 255 on reading and must be rounded back to the same byte on writing.
  for (const std::string text : {"0A1B2C", "FFAA11", "123456", "FEDCBA"}) {
    Color c;
    ASSERT_TRUE(Color::TryParseHex(text, c));
    EXPECT_EQ(c.ToHex(), text);
  }
  Color lower;
  ASSERT_TRUE(Color::TryParseHex("abcdef", lower));
  EXPECT_EQ(lower.ToHex(), "ABCDEF");
}

TEST(ColorTest, ArithmeticGrayscaleAndConstants) {
  EXPECT_TRUE(Near(Color(1, 0.5f, 0.2f, 1) * Color(0.5f, 0.5f, 1, 0.5f), {0.5f, 0.25f, 0.2f, 0.5f}));
  EXPECT_TRUE(Near(Color::white() * 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}));
  // Alpha is added like any other channel and nothing clamps it, hence 2.
  EXPECT_TRUE(Near(Color::red() + Color::blue(), {1, 0, 1, 2}));
  EXPECT_TRUE(Near(Color::white() - Color::red(), {0, 1, 1, 0}));
  EXPECT_TRUE(Near(Color::Lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1}));
  EXPECT_TRUE(Near(Color::Lerp(Color::black(), Color::white(), 4), Color::white()));
  EXPECT_NEAR(Color::white().Grayscale(), 1.0f, 1e-5f);
  EXPECT_NEAR(Color::red().Grayscale(), 0.299f, 1e-6f);
  EXPECT_TRUE(Color::grey() == Color::gray());
  EXPECT_FLOAT_EQ(Color::clear().a, 0.0f);
  EXPECT_FALSE(Color::red() == Color(1, 0, 0, 0.5f));
  // The yellow constant is not pure {1, 1, 0}, which is why the HSV table spells that colour out.
  EXPECT_TRUE(Near(Color::yellow(), {1, 0.92156863f, 0.01568628f, 1}));
}

}  // namespace
}  // namespace sv
