#pragma once
// Animated PNG (APNG) on top of libpng, which knows nothing of animation: the acTL, fcTL and fdAT
// chunks are read here, each frame's data is handed to libpng as a small PNG of its own, and the
// frames are composed onto a canvas with their offsets, dispose and blend operations. Each decoded
// frame is the whole canvas as it is shown for that frame's delay.
//
//   auto decoder = ApngDecoder::Open(std::move(bytes), limits);
//   while (decoder.Value().DecodedCount() < decoder.Value().FrameCount()) show(decoder.Value().DecodeNextFrame());

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/image/Image.h"
#include "platform/serialization/Expected.h"

namespace sv {

/// What happens to a frame's region after it was shown.
enum class ApngDispose : uint8_t { None = 0, Background = 1, Previous = 2 };
/// How a frame is put onto the canvas: replacing the region, or alpha-composed over it.
enum class ApngBlend : uint8_t { Source = 0, Over = 1 };

/// One frame's control data (an fcTL chunk).
struct ApngFrameControl {
  int Width = 0;
  int Height = 0;
  int X = 0;
  int Y = 0;
  uint16_t DelayNumerator = 0;
  uint16_t DelayDenominator = 0;
  ApngDispose Dispose = ApngDispose::None;
  ApngBlend Blend = ApngBlend::Source;

  /// Seconds the frame is shown; a denominator of 0 counts as 100.
  double DelaySeconds() const;
};

class ApngDecoder {
 public:
  /// Reads the chunk layout and checks it: the signature and every CRC, the header against `limits`,
  /// the declared frame count against MaxFrames and, with the canvas size, against MaxTotalPixels —
  /// all before any pixel is allocated — and every frame region inside the canvas. A still PNG opens as
  /// one frame. Safe on any input.
  static Expected<ApngDecoder> Open(std::vector<uint8_t> file, const ImageLimits& limits = {});

  int Width() const { return width; }
  int Height() const { return height; }
  /// The file carries an animation (an acTL chunk before its image data).
  bool IsAnimated() const { return animated; }
  /// Times the animation is played; 0 means forever.
  int Plays() const { return plays; }
  int FrameCount() const { return static_cast<int>(frames.size()); }
  const ApngFrameControl& Frame(int index) const { return frames[static_cast<size_t>(index)].control; }
  /// Frames decoded so far.
  int DecodedCount() const { return decoded; }

  /// Decodes frame DecodedCount() and composes it; returns the canvas as shown for that frame. Call only
  /// while DecodedCount() < FrameCount(). A frame whose data fails stops the decoder (later calls fail).
  Expected<Image> DecodeNextFrame();

 private:
  struct Range {
    size_t offset;
    size_t length;
  };
  struct FrameData {
    ApngFrameControl control;
    std::vector<Range> data;  // image data inside `file`
  };

  ApngDecoder() = default;
  std::vector<uint8_t> FrameStream(const FrameData& frame) const;
  void Compose(const Image& part, const ApngFrameControl& control);

  std::vector<uint8_t> file;
  std::vector<uint8_t> paletteChunks;  // PLTE and tRNS as whole chunks, copied into every frame's stream
  ImageLimits limits;
  int width = 0;
  int height = 0;
  uint8_t bitDepth = 0;
  uint8_t colorType = 0;
  uint8_t interlace = 0;
  bool animated = false;
  int plays = 0;
  std::vector<FrameData> frames;
  int decoded = 0;
  bool failed = false;
  Image canvas;
  std::vector<uint8_t> savedRegion;  // for ApngDispose::Previous
};

/// One composed frame of an animation.
struct AnimationFrame {
  Image Canvas;
  double DelaySeconds = 0.0;
};

/// Every frame of an APNG (or the one frame of a still PNG) at once.
Expected<std::vector<AnimationFrame>> DecodeAnimation(std::span<const uint8_t> bytes, const ImageLimits& limits = {});

}  // namespace sv
