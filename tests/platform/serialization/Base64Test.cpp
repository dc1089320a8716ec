/*
 * Checks that Base64 encoding and decoding agree with known pairs and undo each other, and that
 * malformed text is refused with a fitting reason. Decode returns a result that converts to bool
 * and holds either the bytes or an error message.
 */
#include <gtest/gtest.h>

#include "platform/serialization/Base64.h"

namespace sv {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, MatchesTheRfcTestVectorsBothWays) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
    auto decoded = Base64::Decode(encoded);
    // The assertion comes first because Value is meaningful only after a successful decode.
    ASSERT_TRUE(decoded) << encoded << ": " << decoded.Error();
    EXPECT_EQ(decoded.Value(), Bytes(plain));
  }
}

// The 256 bytes are 85 groups of three and one left over, so the text also ends in padding.
TEST(Base64, RoundTripsEveryByteValueAndBothSymbolCharacters) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  const std::string text = Base64::Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(Base64::Decode(text).Value(), all);
}

// Length comes in fours, and bits that the padding leaves unused must be zero: "Zg==" is "f",
// while "Zh==" sets the lowest of the four spare bits and is refused.
TEST(Base64, RejectsBadCharactersAndBadPadding) {
  const std::pair<const char*, const char*> bad[] = {
      {"Zm9", "multiple of 4"},
      {"Zm9vY", "multiple of 4"},
      {"Zm 9", "bad Base64 character"},
      {"Zm9\n", "bad Base64 character"},
      {"Zm-v", "bad Base64 character"},
      {"Zm_v", "bad Base64 character"},
      {"Z===", "bad Base64 character"},
      {"====", "bad Base64 character"},
      {"Zg=a", "bad Base64 character"},
      {"Zg==Zg==", "bad Base64 character"},
      {"Zh==", "padding"},
      {"Zm9=", "padding"},
      {"\xc3\xa9\x41\x41", "bad Base64 character"},
  };
  for (const auto& [text, reason] : bad) {
    auto decoded = Base64::Decode(text);
    ASSERT_FALSE(decoded) << text;
    EXPECT_NE(decoded.Error().find(reason), std::string::npos) << text << ": " << decoded.Error();
  }
}

}  // namespace
}  // namespace sv
