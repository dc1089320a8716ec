/*
 * Open walks the chunks once, checks their layout and records where each frame's compressed bytes
 * lie, without decoding a pixel. DecodeNextFrame then takes the frames in file order: FrameStream
 * builds a standalone PNG from the recorded ranges, DecodePng turns it into pixels and Compose
 * puts them on the canvas. The canvas carries over from one frame to the next, so frames cannot be
 * skipped or reordered, and one failed frame ends the run. DecodeAnimation drives that sequence to
 * the end and collects the results.
 */
#include "platform/image/ApngDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/image/PngChunks.h"
#include "platform/image/PngDecoder.h"

namespace sv {
namespace {

constexpr uint32_t IHDR = PngChunkType("IHDR");
constexpr uint32_t PLTE = PngChunkType("PLTE");
constexpr uint32_t tRNS = PngChunkType("tRNS");
constexpr uint32_t IDAT = PngChunkType("IDAT");
constexpr uint32_t IEND = PngChunkType("IEND");
constexpr uint32_t acTL = PngChunkType("acTL");
constexpr uint32_t fcTL = PngChunkType("fcTL");
constexpr uint32_t fdAT = PngChunkType("fdAT");

using Opened = Expected<ApngDecoder>;

std::string Fault(std::string_view what) { return "apng: " + std::string(what); }

}  // namespace

// 3/30 gives 0.1 s, and 1/0 counts as 1/100, so 0.01 s. A still picture keeps 0/0 and yields 0 s.
double ApngFrameControl::DelaySeconds() const {
  const double denominator = DelayDenominator == 0 ? 100.0 : static_cast<double>(DelayDenominator);
  return static_cast<double>(DelayNumerator) / denominator;
}

Expected<ApngDecoder> ApngDecoder::Open(std::vector<uint8_t> bytes, const ImageLimits& limits) {
  ApngDecoder d;
  d.file = std::move(bytes);
  d.limits = limits;
  if (!HasPngSignature(d.file)) return Opened::Failure(Fault("not a PNG file"));

  // The reader and its chunks point into d.file, so that buffer must not change until the walk is
  // over.
  PngChunkReader reader(d.file);
  PngChunk chunk;
  if (!reader.Next(chunk) || chunk.Type != IHDR || chunk.Data.size() != 13)
    return Opened::Failure(Fault("the file does not start with an image header"));
  const uint32_t w = ReadBigEndian32(chunk.Data.data());
  const uint32_t h = ReadBigEndian32(chunk.Data.data() + 4);
  // Width and height are tested against the int limits first, so the casts to int below cannot
  // overflow; the product is taken in 64 bits so it cannot wrap.
  if (w == 0 || h == 0 || w > static_cast<uint32_t>(limits.MaxWidth) || h > static_cast<uint32_t>(limits.MaxHeight) ||
      static_cast<uint64_t>(w) * h > limits.MaxTotalPixels)
    return Opened::Failure(Fault("the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", more than allowed"));
  d.width = static_cast<int>(w);
  d.height = static_cast<int>(h);
  d.bitDepth = chunk.Data[8];
  d.colorType = chunk.Data[9];
  d.interlace = chunk.Data[12];

  uint32_t declaredFrames = 0;
  bool seenImageData = false;
  bool imageDataEnded = false;     // a chunk other than IDAT followed the image data
  bool firstFrameIsImage = false;  // an fcTL came before the image data
  std::vector<Range> defaultImage;
  // Ranges are kept as offsets rather than spans, so they stay valid when the decoder is copied or
  // moved together with its buffer.
  const auto offsetOf = [&](std::span<const uint8_t> data) {
    return Range{static_cast<size_t>(data.data() - d.file.data()), data.size()};
  };

  while (reader.Next(chunk)) {
    const uint32_t type = chunk.Type;
    // Extra chunks after the image data are fine in themselves; the flag only matters if another
    // IDAT turns up later.
    if (type != IDAT && seenImageData) imageDataEnded = true;
    if (type == IHDR) return Opened::Failure(Fault("a second image header"));
    if ((type == PLTE || type == tRNS) && !seenImageData) {
      AppendPngChunk(d.paletteChunks, type, chunk.Data);
    } else if (type == acTL) {
      if (seenImageData || d.animated) continue;  // only an acTL before the image data counts
      if (chunk.Data.size() != 8) return Opened::Failure(Fault("a malformed animation control chunk"));
      declaredFrames = ReadBigEndian32(chunk.Data.data());
      if (declaredFrames == 0) return Opened::Failure(Fault("an animation without frames"));
      // Every frame counts as a full canvas, because each decoded frame is returned as one. With
      // the default limit of 16 << 20 pixels, a 1024x1024 canvas may have 16 frames; 17 are
      // refused.
      if (declaredFrames > static_cast<uint32_t>(limits.MaxFrames) ||
          static_cast<uint64_t>(declaredFrames) * w * h > limits.MaxTotalPixels)
        return Opened::Failure(Fault("an animation of " + std::to_string(declaredFrames) + " frames of " +
                                     std::to_string(w) + "x" + std::to_string(h) + ", more than allowed"));
      // Clamped so the count fits an int; 0 passes through unchanged and keeps its meaning of
      // forever.
      d.plays = static_cast<int>(std::min<uint32_t>(ReadBigEndian32(chunk.Data.data() + 4), 0x7FFFFFFF));
      d.animated = true;
    } else if (type == fcTL && d.animated) {
      if (chunk.Data.size() != 26) return Opened::Failure(Fault("a malformed frame control chunk"));
      if (d.frames.size() >= declaredFrames) return Opened::Failure(Fault("more frames than the animation declares"));
      const uint8_t* p = chunk.Data.data() + 4;  // after the sequence number
      // Held in 64 bits so that offset plus size cannot wrap: an x of 0xFFFFFFFF with a width of 2
      // would come out as 1 in 32 bits and pass the canvas test.
      const uint64_t fw = ReadBigEndian32(p), fh = ReadBigEndian32(p + 4);
      const uint64_t fx = ReadBigEndian32(p + 8), fy = ReadBigEndian32(p + 12);
      if (fw == 0 || fh == 0 || fx + fw > w || fy + fh > h)
        return Opened::Failure(Fault("a frame lies outside the canvas"));
      // A frame control ahead of the image data describes the default image, which has the size in
      // the file header, so only the full canvas at 0,0 fits.
      if (!seenImageData && (fx != 0 || fy != 0 || fw != w || fh != h))
        return Opened::Failure(Fault("the first frame does not cover the canvas"));
      // Checked before the casts below, so the enums hold only values they name.
      if (p[20] > 2 || p[21] > 1) return Opened::Failure(Fault("an unknown dispose or blend operation"));
      // A new control chunk closes the frame before it, which must have its data by now. This also
      // stops two control chunks from both preceding the image data.
      if (!d.frames.empty() && d.frames.back().data.empty())
        return Opened::Failure(Fault("a frame without image data"));
      ApngFrameControl control;
      control.Width = static_cast<int>(fw);
      control.Height = static_cast<int>(fh);
      control.X = static_cast<int>(fx);
      control.Y = static_cast<int>(fy);
      control.DelayNumerator = ReadBigEndian16(p + 16);
      control.DelayDenominator = ReadBigEndian16(p + 18);
      control.Dispose = static_cast<ApngDispose>(p[20]);
      control.Blend = static_cast<ApngBlend>(p[21]);
      d.frames.push_back({control, {}});
    } else if (type == IDAT) {
      if (imageDataEnded) return Opened::Failure(Fault("the image data is split by other chunks"));
      seenImageData = true;
      defaultImage.push_back(offsetOf(chunk.Data));
      // With an fcTL before it, the default image is the animation's first frame.
      if (d.animated && d.frames.size() == 1) {
        firstFrameIsImage = true;
        // Image data may be spread over several IDAT chunks; each adds a range, and their order is
        // the order of the compressed stream.
        d.frames[0].data.push_back(offsetOf(chunk.Data));
      }
    } else if (type == fdAT && d.animated) {
      if (chunk.Data.size() < 4) return Opened::Failure(Fault("a malformed frame data chunk"));
      // When the default image is frame one, its data comes from IDAT alone, so frame data is
      // accepted only once a second control chunk has arrived.
      if (!seenImageData || d.frames.empty() || (d.frames.size() == 1 && firstFrameIsImage))
        return Opened::Failure(Fault("frame data without its frame control chunk"));
      // The first four bytes are the sequence number; the rest is the same kind of data an IDAT
      // carries.
      d.frames.back().data.push_back(offsetOf(chunk.Data.subspan(4)));
    }
  }
  // Next returns false both at IEND and on a fault; only the error text tells them apart.
  if (!reader.Error().empty()) return Opened::Failure(Fault(reader.Error()));
  if (!seenImageData) return Opened::Failure(Fault("the file holds no image data"));

  if (!d.animated) {
    ApngFrameControl still;
    still.Width = d.width;
    still.Height = d.height;
    d.frames = {{still, std::move(defaultImage)}};
    return d;
  }
  // Too many frames were refused during the walk, so a mismatch here means too few.
  if (d.frames.size() != declaredFrames)
    return Opened::Failure(Fault("the animation declares " + std::to_string(declaredFrames) + " frames but holds " +
                                 std::to_string(d.frames.size())));
  // No later control chunk follows the last frame to catch that it is empty, so it is tested here.
  if (d.frames.back().data.empty()) return Opened::Failure(Fault("a frame without image data"));
  return d;
}

std::vector<uint8_t> ApngDecoder::FrameStream(const FrameData& frame) const {
  // 25 is the header chunk, 13 bytes of data plus 12 of length, type and CRC. The closing 12 is
  // the empty IEND, and each data range below costs the same 12 extra.
  size_t size = sizeof(PngSignature) + 25 + paletteChunks.size() + 12;
  for (const Range& r : frame.data) size += r.length + 12;
  std::vector<uint8_t> out(std::begin(PngSignature), std::end(PngSignature));
  out.reserve(size);
  // The image header of the whole file, with this frame's size.
  std::vector<uint8_t> header;
  header.reserve(13);
  AppendBigEndian32(header, static_cast<uint32_t>(frame.control.Width));
  AppendBigEndian32(header, static_cast<uint32_t>(frame.control.Height));
  // The two zeros are the compression and filter methods, the only ones PNG defines. The other
  // fields must match the file's header, since all frames share its pixel format.
  for (uint8_t b : {bitDepth, colorType, uint8_t{0}, uint8_t{0}, interlace}) header.push_back(b);
  AppendPngChunk(out, IHDR, header);
  out.insert(out.end(), paletteChunks.begin(), paletteChunks.end());
  for (const Range& r : frame.data) AppendPngChunk(out, IDAT, std::span(file).subspan(r.offset, r.length));
  AppendPngChunk(out, IEND, {});
  return out;
}

// Relies on the caller: the canvas is allocated, `part` has exactly the control's size, and Open
// has checked that the region lies inside the canvas.
void ApngDecoder::Compose(const Image& part, const ApngFrameControl& c) {
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < c.Height; ++y) {
    const uint8_t* src = part.Rgba.data() + static_cast<size_t>(y) * c.Width * 4;
    uint8_t* dst = canvas.Rgba.data() + static_cast<size_t>(c.Y + y) * stride + static_cast<size_t>(c.X) * 4;
    if (c.Blend == ApngBlend::Source) {
      std::memcpy(dst, src, static_cast<size_t>(c.Width) * 4);
      continue;
    }
    for (int x = 0; x < c.Width; ++x, src += 4, dst += 4) {
      const unsigned sa = src[3];
      // An opaque source pixel, or any pixel over an empty one, needs no mixing. Handling an empty
      // destination here also leaves it untouched when the source is transparent too.
      if (sa == 255 || dst[3] == 0) {
        if (sa != 0) std::memcpy(dst, src, 4);
        continue;
      }
      if (sa == 0) continue;
      // Straight-alpha "over" in integers, as APNG decoders compose it.
      const unsigned u = sa * 255, v = (255 - sa) * dst[3], al = u + v;
      // `al` is the resulting alpha times 255 and cannot be 0, as `sa` is above 0 here. Source 200
      // at alpha 128 over 100 at alpha 255: u = 32640, v = 32385, al = 65025, which gives colour
      // 150 and alpha 255.
      for (int k = 0; k < 3; ++k) dst[k] = static_cast<uint8_t>((src[k] * u + dst[k] * v) / al);
      dst[3] = static_cast<uint8_t>(al / 255);
    }
  }
}

// The order matters: save the region if it must come back, compose, copy the canvas for the
// caller, and only then dispose, which prepares the canvas for the next frame.
Expected<Image> ApngDecoder::DecodeNextFrame() {
  if (failed || decoded >= FrameCount()) return Expected<Image>::Failure(Fault("no frame left to decode"));
  const FrameData& frame = frames[static_cast<size_t>(decoded)];
  const std::vector<uint8_t> stream = FrameStream(frame);
  Expected<Image> part = DecodePng(stream, limits);
  // Compose copies rows by the control's size, so a part of another size would make it read the
  // wrong pixels or run past the buffer.
  if (!part || part.Value().Width != frame.control.Width || part.Value().Height != frame.control.Height) {
    // Later frames build on this one's canvas, so decoding stays stopped; `decoded` is not
    // advanced.
    failed = true;
    return Expected<Image>::Failure(Fault("frame " + std::to_string(decoded + 1) + ": " +
                                          (part ? std::string("wrong size") : part.Error())));
  }
  if (canvas.Rgba.empty()) {
    canvas.Width = width;
    canvas.Height = height;
    canvas.Rgba.assign(static_cast<size_t>(width) * height * 4, 0);  // transparent black
  }
  const ApngFrameControl& c = frame.control;
  ApngDispose dispose = c.Dispose;
  // Nothing was shown before the first frame, so going back to the previous state means clearing
  // the region.
  if (decoded == 0 && dispose == ApngDispose::Previous) dispose = ApngDispose::Background;
  const size_t stride = static_cast<size_t>(width) * 4, rowBytes = static_cast<size_t>(c.Width) * 4;
  const auto rowAt = [&](int y) { return canvas.Rgba.data() + static_cast<size_t>(c.Y + y) * stride + c.X * 4u; };
  if (dispose == ApngDispose::Previous) {
    savedRegion.resize(rowBytes * c.Height);
    for (int y = 0; y < c.Height; ++y) std::memcpy(savedRegion.data() + y * rowBytes, rowAt(y), rowBytes);
  }
  Compose(part.Value(), c);
  // The caller gets its own copy, which the disposal below does not touch.
  Image shown = canvas;
  if (dispose == ApngDispose::Background) {
    for (int y = 0; y < c.Height; ++y) std::memset(rowAt(y), 0, rowBytes);
  } else if (dispose == ApngDispose::Previous) {
    for (int y = 0; y < c.Height; ++y) std::memcpy(rowAt(y), savedRegion.data() + y * rowBytes, rowBytes);
  }
  ++decoded;
  return shown;
}

// Holds every canvas at once, which the pixel limit checked in Open bounds. A single bad frame
// fails the whole call, and the frames decoded before it are dropped.
Expected<std::vector<AnimationFrame>> DecodeAnimation(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  using Result = Expected<std::vector<AnimationFrame>>;
  Expected<ApngDecoder> opened = ApngDecoder::Open(std::vector<uint8_t>(bytes.begin(), bytes.end()), limits);
  if (!opened) return Result::Failure(opened.Error());
  ApngDecoder& decoder = opened.Value();
  std::vector<AnimationFrame> frames;
  frames.reserve(static_cast<size_t>(decoder.FrameCount()));
  while (decoder.DecodedCount() < decoder.FrameCount()) {
    // Read before decoding, because DecodeNextFrame advances DecodedCount to the following frame.
    const double delay = decoder.Frame(decoder.DecodedCount()).DelaySeconds();
    Expected<Image> frame = decoder.DecodeNextFrame();
    if (!frame) return Result::Failure(frame.Error());
    frames.push_back({std::move(frame).Value(), delay});
  }
  return frames;
}

}  // namespace sv
