#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialization/Expected.h"

namespace sv {

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  /// Strict: the length must be a multiple of four, only alphabet characters (no whitespace), "=" only
  /// as one or two final characters, and the unused bits before the padding must be zero.
  static Expected<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace sv
