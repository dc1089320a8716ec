// What decoding a house-advert picture costs: a 512 x 512 PNG, and a 20-frame 256 x 256 APNG (every
// frame composed onto the canvas), as the frame that decodes them pays.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/image/ApngDecoder.h"
#include "platform/image/PngChunks.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/PngEncoder.h"

namespace {

// A picture with gradients and some texture, so the encoder's filters and deflate see real work.
sv::Image Picture(int width, int height, int phase) {
  sv::Image image;
  image.Width = width;
  image.Height = height;
  image.Rgba.reserve(static_cast<size_t>(width) * height * 4);
  uint32_t noise = 12345u + static_cast<uint32_t>(phase);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const auto n = static_cast<uint8_t>((noise >> 16) & 0x0F);
      image.Rgba.insert(image.Rgba.end(), {static_cast<uint8_t>(x + phase * 7 + n), static_cast<uint8_t>(y + n),
                                           static_cast<uint8_t>((x ^ y) + phase), 255});
    }
  }
  return image;
}

// Each frame a whole canvas, as the first frame of an APNG is: the IDATs of its own PNG become the
// frame's fdATs.
std::vector<uint8_t> Animation(int width, int height, int frames) {
  std::vector<uint8_t> out(std::begin(sv::PngSignature), std::end(sv::PngSignature));
  uint32_t sequence = 0;
  for (int f = 0; f < frames; ++f) {
    const std::vector<uint8_t> png = sv::EncodePng(Picture(width, height, f), 6).Value();
    sv::PngChunkReader reader(png);
    sv::PngChunk chunk;
    bool controlled = false;  // this frame's fcTL is out
    while (reader.Next(chunk)) {
      if (chunk.Type == sv::PngChunkType("IHDR") && f == 0) {
        sv::AppendPngChunk(out, chunk.Type, chunk.Data);
        std::vector<uint8_t> actl;
        sv::AppendBigEndian32(actl, static_cast<uint32_t>(frames));
        sv::AppendBigEndian32(actl, 0);
        sv::AppendPngChunk(out, sv::PngChunkType("acTL"), actl);
      } else if (chunk.Type == sv::PngChunkType("IDAT")) {
        if (!controlled) {
          std::vector<uint8_t> fctl;
          for (uint32_t v : {sequence++, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0u, 0u})
            sv::AppendBigEndian32(fctl, v);
          fctl.insert(fctl.end(), {0, 1, 0, 10, 0, 0});
          sv::AppendPngChunk(out, sv::PngChunkType("fcTL"), fctl);
          controlled = true;
        }
        if (f == 0) {
          sv::AppendPngChunk(out, chunk.Type, chunk.Data);
        } else {
          std::vector<uint8_t> fdat;
          sv::AppendBigEndian32(fdat, sequence++);
          fdat.insert(fdat.end(), chunk.Data.begin(), chunk.Data.end());
          sv::AppendPngChunk(out, sv::PngChunkType("fdAT"), fdat);
        }
      }
    }
  }
  sv::AppendPngChunk(out, sv::PngChunkType("IEND"), {});
  return out;
}

void BM_DecodePng512(benchmark::State& state) {
  const std::vector<uint8_t> file = sv::EncodePng(Picture(512, 512, 0), 6).Value();
  for (auto _ : state) {
    sv::Expected<sv::Image> image = sv::DecodePng(file);
    if (!image) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image);
  }
  state.counters["file_kb"] = static_cast<double>(file.size()) / 1024.0;
}
BENCHMARK(BM_DecodePng512)->Unit(benchmark::kMillisecond);

void BM_DecodeApng20x256(benchmark::State& state) {
  const std::vector<uint8_t> file = Animation(256, 256, 20);
  for (auto _ : state) {
    sv::Expected<std::vector<sv::AnimationFrame>> frames = sv::DecodeAnimation(file);
    if (!frames || frames.Value().size() != 20) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(frames);
  }
  state.counters["file_kb"] = static_cast<double>(file.size()) / 1024.0;
}
BENCHMARK(BM_DecodeApng20x256)->Unit(benchmark::kMillisecond);

// One frame of the same animation: what the decode routine costs the frame loop per game frame.
void BM_DecodeOneApngFrame256(benchmark::State& state) {
  const std::vector<uint8_t> file = Animation(256, 256, 20);
  sv::Expected<sv::ApngDecoder> decoder = sv::ApngDecoder::Open(file);
  for (auto _ : state) {
    if (decoder.Value().DecodedCount() == decoder.Value().FrameCount()) {
      state.PauseTiming();
      decoder = sv::ApngDecoder::Open(file);
      state.ResumeTiming();
    }
    sv::Expected<sv::Image> frame = decoder.Value().DecodeNextFrame();
    if (!frame) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_DecodeOneApngFrame256)->Unit(benchmark::kMicrosecond);

}  // namespace
