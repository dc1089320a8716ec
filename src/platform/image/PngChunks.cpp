/*
 * Reads and writes the PNG chunk layout: a 4-byte length, a 4-byte type, the data and a 4-byte
 * CRC, with numbers big-endian. PngChunkReader checks a chunk fully before handing out a view of
 * its data, and its first fault ends the walk for good.
 */
#include "platform/image/PngChunks.h"

#include <zlib.h>

#include <algorithm>

namespace sv {

bool HasPngSignature(std::span<const uint8_t> bytes) {
  return bytes.size() >= sizeof(PngSignature) && std::equal(std::begin(PngSignature), std::end(PngSignature), bytes.begin());
}

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) |
         static_cast<uint32_t>(p[3]);
}

uint16_t ReadBigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 24));
  out.push_back(static_cast<uint8_t>(value >> 16));
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// `data` must not point into `out`, which may reallocate as it grows.
void AppendPngChunk(std::vector<uint8_t>& out, uint32_t type, std::span<const uint8_t> data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  AppendBigEndian32(out, type);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length, hence the start at `typeAt`.
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  AppendBigEndian32(out, static_cast<uint32_t>(crc));
}

PngChunkReader::PngChunkReader(std::span<const uint8_t> stream) : bytes(stream) {
  if (!HasPngSignature(bytes)) {
    error = "not a PNG stream";
    // Keeps Next from using a position that may lie past the end of a short stream.
    ended = true;
  }
  position = sizeof(PngSignature);
}

bool PngChunkReader::Next(PngChunk& chunk) {
  if (ended) return false;
  const size_t left = bytes.size() - position;
  // 12 bytes is an empty chunk. A stream that stops without IEND also ends here, with an error.
  if (left < 12) {
    error = "the stream ends inside a chunk";
    ended = true;
    return false;
  }
  const uint8_t* p = bytes.data() + position;
  // With 20 bytes left, the length may be at most 8.
  const uint32_t length = ReadBigEndian32(p);
  // PNG caps chunk lengths at 2^31 - 1; the bytes left are the real cap.
  if (length > 0x7FFFFFFFu || length > left - 12) {
    error = "a chunk claims more bytes than the stream holds";
    ended = true;
    return false;
  }
  const uint32_t stored = ReadBigEndian32(p + 8 + length);
  const uLong crc = crc32(0L, p + 4, static_cast<uInt>(length + 4));
  if (static_cast<uint32_t>(crc) != stored) {
    error = "a chunk's CRC does not match";
    ended = true;
    return false;
  }
  chunk.Type = ReadBigEndian32(p + 4);
  chunk.Data = bytes.subspan(position + 8, length);
  position += 12 + static_cast<size_t>(length);
  // Anything after IEND is left unread.
  if (chunk.Type == PngChunkType("IEND")) ended = true;
  return true;
}

}  // namespace sv
