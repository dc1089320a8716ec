#pragma once
// The last two steps of a record's stored form: the XOR scramble of its Base64 text and the escape that
// makes the scrambled text safe to keep as a preference string.

#include <string>
#include <string_view>

namespace sv {

class RecordScrambler {
 public:
  /// XORs characters of `text` in place with the key: every character when the text is shorter than
  /// `iterationLimit`, otherwise every (length / iterationLimit)-th character from position 0, length /
  /// stride of them. The character at position p is XORed with key[p % key.size()]. Its own inverse,
  /// since the positions depend only on the length. `key` must not be empty.
  static void Scramble(std::u16string& text, std::u16string_view key, int iterationLimit);

  /// UTF-8 encodes `text` (a lone surrogate becomes U+FFFD) and escapes the bytes: space as "+", bytes
  /// below 0x20, above 0x7E and the URL-special characters as "%" with two lowercase hex digits.
  static std::string Escape(std::u16string_view text);

  /// The reverse: "+" is a space, "%" with two hex digits (either case) is that byte, then UTF-8 is
  /// decoded (each malformed byte becomes U+FFFD). A "%" without two hex digits stays as it is.
  static std::u16string Unescape(std::string_view stored);
};

}  // namespace sv
