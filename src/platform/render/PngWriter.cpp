/*
 * Encodes RGBA rows as a PNG file through libpng. The buffer form checks the size and passes row
 * pointers to the callback form, which does the writing under a temporary name and renames only
 * after the encoding and the close have both succeeded.
 */
#include "platform/render/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"

namespace sv::PngWriter {

bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The cast comes first so that the whole product is computed in size_t rather than int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("render: screenshot has no pixels, nothing written to " + path);
    return false;
  }
  return Write(path, width, height, [&](int y) { return rgba.data() + static_cast<size_t>(y) * width * 4; });
}

bool Write(const std::string& path, int width, int height, const std::function<const uint8_t*(int y)>& row) {
  if (width <= 0 || height <= 0) {
    Log::Error("render: screenshot has no pixels, nothing written to " + path);
    return false;
  }
  const std::string temp = path + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    Log::Error("render: cannot open " + path + " for writing");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = png && info;
  // On an error libpng jumps back here and setjmp returns nonzero; ok turns false and control
  // falls through to the shared cleanup below.
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(row(y)));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose stands first so the file is closed even after a failed encode. It also flushes buffered
  // bytes, so a full disk may show up only here.
  ok = (std::fclose(file) == 0) && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    Log::Error("render: writing " + path + " failed");
    return false;
  }
  return true;
}

}  // namespace sv::PngWriter
