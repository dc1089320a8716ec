/*
 * Encodes an RGBA picture as a PNG in memory. EncodePng checks the picture, sets up the libpng
 * structs and row pointers and calls WriteAll, while OnWrite appends what libpng produces to the
 * vector that PngWriteContext points to. A libpng fault jumps back into WriteAll, whose false
 * result makes EncodePng drop the partial bytes and return the stored reason.
 */
#include "platform/image/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>

namespace sv {
namespace {

struct PngWriteContext {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t>* out = nullptr;
  char error[200] = {};
};

void OnError(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<PngWriteContext*>(png_get_error_ptr(png));
  std::snprintf(ctx->error, sizeof(ctx->error), "%s", message ? message : "unknown fault");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, size_t count) {
  auto* ctx = static_cast<PngWriteContext*>(png_get_io_ptr(png));
  ctx->out->insert(ctx->out->end(), data, data + count);
}

// Memory needs no flushing, but a null callback would make libpng use its own flush, which takes
// the io pointer for a FILE*.
void OnFlush(png_structp) {}

bool WriteAll(PngWriteContext& ctx, const Image& image, int compression, png_bytep* rows) {
  if (setjmp(png_jmpbuf(ctx.png))) return false;
  png_set_write_fn(ctx.png, &ctx, OnWrite, OnFlush);
  png_set_compression_level(ctx.png, compression);
  png_set_IHDR(ctx.png, ctx.info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(ctx.png, ctx.info);
  png_write_image(ctx.png, rows);
  png_write_end(ctx.png, nullptr);
  return true;
}

}  // namespace

Expected<std::vector<uint8_t>> EncodePng(const Image& image, int compression) {
  using Result = Expected<std::vector<uint8_t>>;
  if (!image.IsValid()) return Result::Failure("png: cannot encode an empty or mis-sized picture");
  std::vector<uint8_t> out;
  PngWriteContext ctx;
  ctx.out = &out;
  ctx.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
  if (!ctx.png) return Result::Failure("png: out of memory");
  ctx.info = png_create_info_struct(ctx.png);
  // Runs on each return below, and copes with an info struct that could not be created.
  struct Cleanup {
    PngWriteContext& ctx;
    ~Cleanup() { png_destroy_write_struct(&ctx.png, ctx.info ? &ctx.info : nullptr); }
  } cleanup{ctx};
  if (!ctx.info) return Result::Failure("png: out of memory");

  std::vector<png_bytep> rows(static_cast<size_t>(image.Height));
  const size_t rowBytes = static_cast<size_t>(image.Width) * 4;
  // png_write_image wants non-const rows but only reads them, so the cast leaves the picture
  // unchanged.
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<uint8_t*>(image.Rgba.data()) + y * rowBytes;
  // Out-of-range levels are clamped: -1 becomes 0, which stores without compression, and 12
  // becomes 9.
  if (!WriteAll(ctx, image, compression < 0 ? 0 : (compression > 9 ? 9 : compression), rows.data()))
    return Result::Failure(std::string("png: ") + ctx.error);
  return out;
}

}  // namespace sv
