#pragma once
// Walking the chunks of a PNG stream, and writing chunks with their CRC. The APNG reader and the PNG
// tools use it; the pixels themselves are libpng's business.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

/// The eight bytes every PNG file starts with.
inline constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool HasPngSignature(std::span<const uint8_t> bytes);

/// A chunk type as its four letters packed big-endian ("IHDR" → 0x49484452).
constexpr uint32_t PngChunkType(const char (&name)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

struct PngChunk {
  uint32_t Type = 0;
  /// Points into the stream the reader walks.
  std::span<const uint8_t> Data;
};

/// Reads chunk after chunk from a stream that starts with the signature. Each chunk's length is checked
/// against the bytes left and its CRC against its contents; the walk ends after IEND.
class PngChunkReader {
 public:
  explicit PngChunkReader(std::span<const uint8_t> stream);
  /// The next chunk. False at the end (after IEND) or on a fault; Error() then tells which.
  bool Next(PngChunk& chunk);
  /// Empty while the stream is sound; after a false Next, empty means IEND was reached.
  const std::string& Error() const { return error; }

 private:
  std::span<const uint8_t> bytes;
  size_t position = 0;
  bool ended = false;
  std::string error;
};

uint32_t ReadBigEndian32(const uint8_t* p);
uint16_t ReadBigEndian16(const uint8_t* p);
void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value);
/// Length, type, data and the CRC-32 of type and data.
void AppendPngChunk(std::vector<uint8_t>& out, uint32_t type, std::span<const uint8_t> data);

}  // namespace sv
