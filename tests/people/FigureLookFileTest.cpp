/*
 * Feeds small JSON texts to the look parser and checks both the values of a good look and the
 * exact error for each kind of broken one.
 */
#include <gtest/gtest.h>

#include "people/FigureLookFile.h"

namespace sv {
namespace {

// The five required colours without braces or outer commas, so that a test can splice them between
// a name and optional fields.
const std::string kLook = R"("skin": "#C68E6A", "hair": "#2B1B10", "top": "#2F6B3C", "trousers": "#1E3A27", "shoes": "#141414")";

TEST(FigureLookFile, ALookReadsAsWritten) {
  const FigureLookLoad load = ParseFigureLooks(
      R"({"version": 1, "looks": [{"name": "Medic", )" + kLook + R"(, "sleeves": "short", "bands": "#FF0080", "height": 1.1}]})",
      "people.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const FigureLook& look = load.Looks.at(0);
  EXPECT_EQ(look.Name, "Medic");
  // Two hex digits become a fraction of 255: C6 is 198, so red reads about 0.776.
  EXPECT_NEAR(look.Skin.r, 0xC6 / 255.0f, 1e-6f);
  EXPECT_NEAR(look.Top.g, 0x6B / 255.0f, 1e-6f);
  EXPECT_FALSE(look.LongSleeves);
  ASSERT_TRUE(look.Bands.has_value());
  EXPECT_NEAR(look.Bands->b, 0x80 / 255.0f, 1e-6f);
  // An optional colour that is not written stays empty instead of getting a default.
  EXPECT_FALSE(look.Hat.has_value());
  EXPECT_FLOAT_EQ(look.Height, 1.1f);
}

TEST(FigureLookFile, BrokenLooksNameThePlace) {
  struct Case {
    const char* name;
    std::string looks;
    const char* error;
  };
  // Each expected error is the source name, here "f", then the path to the offending value, then
  // the reason. Items count from 0, so the second look is looks[1].
  const Case cases[] = {
      {"no looks", "[]", "f: looks: must hold 1 to 1000 items"},
      {"a colour without its hash", R"([{"name": "A", "skin": "C68E6A", "hair": "#000000", "top": "#000000", "trousers": "#000000", "shoes": "#000000"}])",
       "f: looks[0].skin: expected a colour \"#RRGGBB\""},
      {"a colour with a stray digit", R"([{"name": "A", )" + kLook + R"(, "hat": "#12345G"}])",
       "f: looks[0].hat: expected a colour \"#RRGGBB\""},
      {"a missing colour", R"([{"name": "A", "skin": "#000000"}])", "f: looks[0]: missing \"hair\""},
      {"odd sleeves", R"([{"name": "A", )" + kLook + R"(, "sleeves": "none"}])",
       "f: looks[0].sleeves: expected \"long\" or \"short\""},
      {"a giant", R"([{"name": "A", )" + kLook + R"(, "height": 2}])", "f: looks[0].height: must be between 0.85 and 1.15"},
      {"two of a name", R"([{"name": "A", )" + kLook + R"(}, {"name": "A", )" + kLook + "}]",
       "f: looks[1].name: a second look named \"A\""},
  };
  for (const Case& c : cases) {
    const FigureLookLoad load = ParseFigureLooks(R"({"version": 1, "looks": )" + c.looks + "}", "f");
    EXPECT_EQ(load.Error, c.error) << c.name;
    // One bad look discards the whole load: in the case of two equal names the first look is
    // valid, yet none may be returned.
    EXPECT_TRUE(load.Looks.empty()) << c.name;
  }
}

}  // namespace
}  // namespace sv
