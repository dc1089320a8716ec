/*
 * Pins the two halves of the stored-text transform: an XOR of chosen positions with the repeating
 * key, and the percent escaping that turns the result into printable ASCII. The XOR works in place
 * and keeps the length, so running it again restores the text; escaping has to be undone before
 * that second run. The cases fix which positions are touched, which bytes are escaped and what
 * malformed input becomes.
 */
#include <gtest/gtest.h>

#include "persistence/RecordScrambler.h"
#include "persistence/SaveDataSettings.h"

namespace sv {
namespace {

std::u16string Key() { return std::u16string(SaveDataSettings::EncryptionKey); }

TEST(RecordScrambler, TouchesEveryStrideThPositionAndNothingElse) {
  // In these cases the stride is length / 500 rounded down, with a minimum of 1, and touched is
  // length / stride rounded down. For 1001 the stride is 2 and 500 positions change, so position
  // 1000 stays although it is a multiple of 2.
  struct Case {
    size_t length;
    size_t stride;
    size_t touched;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{496, 1, 496}, Case{499, 1, 499}, Case{500, 1, 500},
                        Case{999, 1, 999}, Case{1000, 2, 500}, Case{1001, 2, 500}, Case{1504, 3, 501}}) {
    // 'A' differs from every key character, so each touched position changes.
    const std::u16string original(c.length, u'A');
    std::u16string text = original;
    RecordScrambler::Scramble(text, Key(), SaveDataSettings::IterationLimit);
    size_t changed = 0;
    for (size_t p = 0; p < c.length; ++p) {
      const bool touched = p % c.stride == 0 && p / c.stride < c.touched;
      if (touched) {
        ++changed;
        // The key index comes from the position in the text, not from the number of characters
        // touched so far.
        EXPECT_EQ(text[p], u'A' ^ Key()[p % 14]) << c.length << " at " << p;
      } else {
        EXPECT_EQ(text[p], u'A') << c.length << " at " << p;
      }
    }
    EXPECT_EQ(changed, c.touched) << c.length;
  }
}

TEST(RecordScrambler, LeavesTheTailOfA1504CharacterTextAsItWas) {
  std::u16string text(1504, u'Q');
  RecordScrambler::Scramble(text, Key(), SaveDataSettings::IterationLimit);
  // 1504 / 3 gives 501 steps, the last of them at 500 * 3 = 1500.
  EXPECT_NE(text[1500], u'Q');
  EXPECT_EQ(text.substr(1501), u"QQQ");
}

TEST(RecordScrambler, ScramblingTwiceGivesBackTheText) {
  std::u16string text;
  // 1368 characters are the Base64 length of 1024 padded bytes, the size of a progress record.
  for (int i = 0; i < 1368; ++i) text += static_cast<char16_t>("ABCxyz019+/="[i % 12]);
  std::u16string scrambled = text;
  RecordScrambler::Scramble(scrambled, Key(), SaveDataSettings::IterationLimit);
  ASSERT_NE(scrambled, text);
  RecordScrambler::Scramble(scrambled, Key(), SaveDataSettings::IterationLimit);
  EXPECT_EQ(scrambled, text);
}

TEST(RecordScrambler, KeyHasThirteenPrintableAsciiCharactersAndOneLatin1Letter) {
  int ascii = 0, latin1 = 0;
  // Base64 text XORed with such a key stays at or below 0xFF, which is the range the unescape test
  // covers.
  for (char16_t c : SaveDataSettings::EncryptionKey) {
    if (c >= 0x20 && c <= 0x7E) ++ascii;
    if (c >= 0xA0 && c <= 0xFF) ++latin1;
  }
  EXPECT_EQ(ascii, 13);
  EXPECT_EQ(latin1, 1);
}

TEST(RecordScrambler, EscapesEveryListedByteAsLowercasePercentHex) {
  const char listed[] = {0x40, 0x26, 0x3B, 0x3A, 0x3C, 0x3E, 0x3D, 0x3F, 0x22, 0x27, 0x2F, 0x5C, 0x21,
                         0x23, 0x25, 0x2B, 0x24, 0x2C, 0x7B, 0x7D, 0x7C, 0x5E, 0x5B, 0x5D, 0x60};
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : listed) {
    const auto b = static_cast<unsigned char>(c);
    const std::string expected{'%', kHex[b >> 4], kHex[b & 15]};
    EXPECT_EQ(RecordScrambler::Escape(std::u16string(1, static_cast<char16_t>(b))), expected) << int{b};
  }
  for (int b = 0; b < 0x20; ++b) {
    const std::string expected{'%', kHex[b >> 4], kHex[b & 15]};
    EXPECT_EQ(RecordScrambler::Escape(std::u16string(1, static_cast<char16_t>(b))), expected) << b;
  }
  // A space becomes + while a real + is escaped as %2b, so Unescape can tell them apart.
  const std::pair<std::u16string, std::string> others[] = {
      {u" ", "+"},
      {u"\x7f", "%7f"},
      {u"AZaz09-_.~()*", "AZaz09-_.~()*"},  // copied unchanged
      {u"\u00e5", "%c3%a5"},                // UTF-8 first, then each byte
      {u"\u00ff\u0080", "%c3%bf%c2%80"},
      {u"\u20ac", "%e2%82%ac"},
      {u"\xd800", "%ef%bf%bd"},  // a lone surrogate cannot be UTF-8 encoded
  };
  for (const auto& [text, expected] : others) EXPECT_EQ(RecordScrambler::Escape(text), expected);
}

TEST(RecordScrambler, UnescapeUndoesEscapeForEveryCodeUnitAScrambleCanMake) {
  std::u16string all;
  for (int c = 0; c <= 0xFF; ++c) all += static_cast<char16_t>(c);
  const std::string stored = RecordScrambler::Escape(all);
  // A byte above 0x7F fails this check whether char is signed or not.
  for (char c : stored) EXPECT_TRUE(c > 0x20 && c < 0x7F) << int{c};
  EXPECT_EQ(RecordScrambler::Unescape(stored), all);
}

TEST(RecordScrambler, UnescapeReadsUppercaseHexAndKeepsStrayPercentSigns) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"%C3%A5", u"\u00e5"}, {"a+b", u"a b"},
      {"%", u"%"},           {"%4", u"%4"},
      {"%zz", u"%zz"},       {"%41%", u"A%"},
      {"%ff", u"\ufffd"},  // a lone byte above 0x7F is not UTF-8
      {"%c3", u"\ufffd"},    {"%f0%9f%98%80", u"\U0001F600"},
  };
  for (const auto& [stored, expected] : cases)
    EXPECT_EQ(RecordScrambler::Unescape(stored), expected) << stored;
}

}  // namespace
}  // namespace sv
