/*
 * Decodes a PNG held in memory in two guarded steps that share one PngReadContext. DecodePng
 * checks the signature and creates the libpng structs, ReadHeader sets the limits and transforms
 * and gets the final row size, and only then are the pixels allocated and filled by ReadRows. A
 * libpng fault leaves its text in the context, jumps back into the running step and comes out as a
 * Failure.
 */
#include "platform/image/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image/PngChunks.h"

namespace sv {
namespace {

// libpng reports faults by longjmp; the functions that call setjmp below hold only plain data, so
// nothing with a destructor is skipped when it jumps.
struct PngReadContext {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t position = 0;
  char error[200] = {};
};

// libpng requires that its error handler does not return, so this keeps the text, cut to 199
// characters, and jumps to the setjmp of the running step.
void OnError(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<PngReadContext*>(png_get_error_ptr(png));
  std::snprintf(ctx->error, sizeof(ctx->error), "%s", message ? message : "unknown fault");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // benign: the picture still decodes

void OnRead(png_structp png, png_bytep out, size_t count) {
  auto* ctx = static_cast<PngReadContext*>(png_get_io_ptr(png));
  // position never exceeds size, so the subtraction cannot wrap, whereas position + count could.
  if (count > ctx->size - ctx->position) png_error(png, "the data ends early");
  std::memcpy(out, ctx->data + ctx->position, count);
  ctx->position += count;
}

struct Header {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t rowBytes = 0;
};

bool ReadHeader(PngReadContext& ctx, const ImageLimits& limits, Header& header) {
  if (setjmp(png_jmpbuf(ctx.png))) return false;
  png_set_user_limits(ctx.png, static_cast<png_uint_32>(limits.MaxWidth), static_cast<png_uint_32>(limits.MaxHeight));
  png_set_chunk_cache_max(ctx.png, 128);
  png_set_chunk_malloc_max(ctx.png, 4u << 20);
  png_set_read_fn(ctx.png, &ctx, OnRead);
  png_read_info(ctx.png, ctx.info);

  header.width = png_get_image_width(ctx.png, ctx.info);
  header.height = png_get_image_height(ctx.png, ctx.info);
  // Widened first: 65536 x 65536 is 4294967296, which would wrap to 0 in 32 bits and pass.
  if (static_cast<uint64_t>(header.width) * header.height > limits.MaxTotalPixels)
    png_error(ctx.png, "the picture has more pixels than allowed");

  const int colorType = png_get_color_type(ctx.png, ctx.info);
  png_set_expand(ctx.png);  // palette, low-bit grey and tRNS become RGB(A) of 8 bits or more
  png_set_strip_16(ctx.png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(ctx.png);
  // Alpha comes from the file or from tRNS; where there is neither, an opaque fourth byte is
  // added, so a pixel still takes 4 bytes.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(ctx.png, ctx.info, PNG_INFO_tRNS))
    png_set_filler(ctx.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(ctx.png);
  // The row size reflects the transforms only after this call: 10 opaque 8-bit palette pixels take
  // 10 bytes a row before it and 40 after.
  png_read_update_info(ctx.png, ctx.info);
  header.rowBytes = png_get_rowbytes(ctx.png, ctx.info);
  return true;
}

bool ReadRows(PngReadContext& ctx, png_bytep* rows) {
  if (setjmp(png_jmpbuf(ctx.png))) return false;
  png_read_image(ctx.png, rows);
  return true;
}

}  // namespace

Expected<Image> DecodePng(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  if (!HasPngSignature(bytes)) return Expected<Image>::Failure("png: not a PNG file");
  PngReadContext ctx;
  ctx.data = bytes.data();
  ctx.size = bytes.size();
  ctx.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
  if (!ctx.png) return Expected<Image>::Failure("png: out of memory");
  ctx.info = png_create_info_struct(ctx.png);
  struct Cleanup {
    PngReadContext& ctx;
    ~Cleanup() { png_destroy_read_struct(&ctx.png, ctx.info ? &ctx.info : nullptr, nullptr); }
  } cleanup{ctx};
  if (!ctx.info) return Expected<Image>::Failure("png: out of memory");

  Header header;
  if (!ReadHeader(ctx, limits, header)) return Expected<Image>::Failure(std::string("png: ") + ctx.error);
  // The row pointers below rely on exactly 4 bytes a pixel: a 3 x 2 picture has 12-byte rows that
  // start at 0 and 12 in a 24-byte buffer.
  if (header.width == 0 || header.height == 0 || header.rowBytes != static_cast<size_t>(header.width) * 4)
    return Expected<Image>::Failure("png: unexpected pixel layout");

  Image image;
  image.Width = static_cast<int>(header.width);
  image.Height = static_cast<int>(header.height);
  image.Rgba.resize(header.rowBytes * header.height);
  std::vector<png_bytep> rows(header.height);
  for (uint32_t y = 0; y < header.height; ++y) rows[y] = image.Rgba.data() + y * header.rowBytes;
  if (!ReadRows(ctx, rows.data())) return Expected<Image>::Failure(std::string("png: ") + ctx.error);
  return image;
}

}  // namespace sv
