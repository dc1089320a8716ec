/*
 * Decodes in two steps around a size check: ReadHeader parses up to the dimensions, DecodeJpeg
 * compares them with the limits and allocates the image, and ReadPixels fills it row by row. Both
 * steps share one JpegContext, through which the libjpeg callbacks leave an error text and jump
 * back out of the library.
 */
#include "platform/image/JpegDecoder.h"

// jpeglib.h needs the standard types declared first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <string>
#include <vector>

namespace sv {
namespace {

// A progressive file can hold thousands of tiny scans that each cost a full pass; real pictures have
// a dozen or so.
constexpr int MaxScans = 200;

// `info` must stay the first member: the callbacks receive a pointer to it and cast that to the
// whole context.
struct JpegContext {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  char error[JMSG_LENGTH_MAX] = {};
};

// libjpeg requires that this handler does not return, so it jumps to the step that last called
// setjmp.
void OnError(j_common_ptr info) {
  auto* ctx = reinterpret_cast<JpegContext*>(info);  // `info` is the context's first member
  (*info->err->format_message)(info, ctx->error);
  std::longjmp(ctx->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings and traces stay quiet

void OnProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > MaxScans) {
    auto* ctx = reinterpret_cast<JpegContext*>(info);
    std::snprintf(ctx->error, sizeof(ctx->error), "more than %d scans", MaxScans);
    std::longjmp(ctx->jump, 1);
  }
}

// Each step sets the jump target anew, since it is valid only while the function that called
// setjmp is running. The jump runs no destructors, so these functions keep only plain locals.
bool ReadHeader(JpegContext& ctx, const uint8_t* data, size_t size) {
  if (setjmp(ctx.jump)) return false;
  jpeg_create_decompress(&ctx.info);
  // 256 MiB for the library's own working memory; the output image is separate.
  ctx.info.mem->max_memory_to_use = 256L << 20;
  ctx.info.progress = &ctx.progress;
  jpeg_mem_src(&ctx.info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&ctx.info, TRUE);
  return true;
}

bool ReadPixels(JpegContext& ctx, uint8_t* out, size_t rowBytes) {
  if (setjmp(ctx.jump)) return false;
  // Has to come after the header is read, which sets a default, and before decompression starts.
  // This libjpeg-turbo format writes four bytes per pixel with alpha 255.
  ctx.info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&ctx.info);
  if (ctx.info.output_components != 4) {
    std::snprintf(ctx.error, sizeof(ctx.error), "unexpected pixel layout");
    return false;
  }
  while (ctx.info.output_scanline < ctx.info.output_height) {
    // output_scanline advances as rows are read, so it serves as both the loop counter and the row
    // index.
    JSAMPROW row = out + ctx.info.output_scanline * rowBytes;
    jpeg_read_scanlines(&ctx.info, &row, 1);
  }
  jpeg_finish_decompress(&ctx.info);
  return true;
}

}  // namespace

Expected<Image> DecodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
    return Expected<Image>::Failure("jpeg: not a JPEG file");
  JpegContext ctx;
  // The error manager must be in place before the decompressor is created, as creation can already
  // report an error.
  ctx.info.err = jpeg_std_error(&ctx.errors);
  ctx.errors.error_exit = OnError;
  ctx.errors.emit_message = OnMessage;
  ctx.progress.progress_monitor = OnProgress;
  // Set up before the first step so that each return below releases the library's memory,
  // including those after a jump.
  struct Cleanup {
    JpegContext& ctx;
    ~Cleanup() { jpeg_destroy_decompress(&ctx.info); }
  } cleanup{ctx};

  if (!ReadHeader(ctx, bytes.data(), bytes.size())) return Expected<Image>::Failure(std::string("jpeg: ") + ctx.error);
  const uint64_t width = ctx.info.image_width;
  const uint64_t height = ctx.info.image_height;
  if (width == 0 || height == 0 || width > static_cast<uint64_t>(limits.MaxWidth) ||
      height > static_cast<uint64_t>(limits.MaxHeight) || width * height > limits.MaxTotalPixels)
    return Expected<Image>::Failure("jpeg: the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                                    ", more than allowed");

  Image image;
  image.Width = static_cast<int>(width);
  image.Height = static_cast<int>(height);
  // Allocated here and not in ReadPixels, so a jump out of the library cannot skip the buffer's
  // destructor.
  image.Rgba.resize(width * height * 4);
  if (!ReadPixels(ctx, image.Rgba.data(), width * 4)) return Expected<Image>::Failure(std::string("jpeg: ") + ctx.error);
  return image;
}

}  // namespace sv
