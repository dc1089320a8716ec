/*
 * Converts between raw bytes and Base64 text through one 64-character alphabet. Encoding indexes
 * the alphabet directly, while decoding uses the inverse table built from it at compile time, so
 * the two directions can't drift apart. Decoding reports bad input through Expected and hands out
 * no partial bytes.
 */
#include "platform/serialization/Base64.h"

#include <array>

namespace sv {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> table{};
  // -1 marks bytes outside the alphabet, '=' included, so a padding sign in the middle of the text
  // fails the lookup in Decode.
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One left-over byte gives two characters and two signs, two bytes give three and one: the
    // single byte 0x4D becomes "TQ==".
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

Expected<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  using Result = Expected<std::vector<uint8_t>>;
  if (text.size() % 4 != 0)
    return Result::Failure("Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const size_t dataChars = text.size() - padding;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < dataChars; ++i) {
    const int8_t v = kTable[static_cast<uint8_t>(text[i])];
    if (v < 0) return Result::Failure("bad Base64 character at position " + std::to_string(i));
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
      // Keeps just the bits not yet written out, so acc stays small and ends up holding the unused
      // tail: 4 bits before "==" and 2 before "=".
      acc &= (1u << bits) - 1;
    }
  }
  // What is left over must be exactly the padding's worth of zero bits.
  if (acc != 0) return Result::Failure("bad Base64 padding (non-zero trailing bits)");
  return out;
}

}  // namespace sv
