#pragma once
// A TrueType font (regular and bold faces) rasterised once into a single-channel atlas with
// stb_truetype, and the metrics text layout needs. CPU only: the renderer uploads Pixels().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sv {

class FontAtlas {
 public:
  static constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  /// One glyph at the baked size: the quad relative to the pen on the baseline (pixels, y down as
  /// stb_truetype gives it), its atlas region in 0..1, and the pen advance.
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
  };

  /// Null (logged) when the regular face cannot be read; a missing bold face falls back to the
  /// regular one. Glyphs are rasterised at each of `bakedPixelHeights` (line heights in pixels,
  /// ascending), so text drawn small reads from a small set instead of a blurred large one.
  static std::unique_ptr<FontAtlas> Load(const std::string& regularPath = kDefaultRegular,
                                         const std::string& boldPath = kDefaultBold,
                                         std::vector<float> bakedPixelHeights = {14.0f, 24.0f, 44.0f});

  /// How many sizes were baked; sets are numbered from the smallest, 0 .. SetCount() - 1.
  int SetCount() const { return static_cast<int>(bakedHeights.size()); }
  /// The line height set `set` was baked at (the largest set by default).
  float BakedPixelHeight(int set = -1) const;
  /// The smallest set baked at least about as tall as text `screenPixels` high on the screen.
  int ChooseSet(float screenPixels) const;
  /// Baseline distance below the top of a line, as a fraction of the line height.
  float AscentFraction() const { return ascentFraction; }
  /// The glyph for a code point in a set (the largest by default); unknown ones give '?'.
  const Glyph& GetGlyph(uint32_t codepoint, bool bold, int set = -1) const;
  /// Extra advance between two code points at the set's size (kerning).
  float Kerning(uint32_t left, uint32_t right, bool bold, int set = -1) const;

  int AtlasWidth() const { return atlasWidth; }
  int AtlasHeight() const { return atlasHeight; }
  /// Coverage, one byte a texel, rows from the top.
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  /// Frees the pixels once they are uploaded; glyph metrics stay. Pixels() is empty afterwards.
  void ReleasePixels() { std::vector<uint8_t>().swap(pixels); }

  ~FontAtlas();

 private:
  FontAtlas();
  struct Face;
  std::unique_ptr<Face> regular;
  std::unique_ptr<Face> bold;
  int Set(int set) const { return set < 0 || set >= SetCount() ? SetCount() - 1 : set; }
  std::vector<float> bakedHeights;
  float ascentFraction = 0.8f;
  int atlasWidth = 2048;
  int atlasHeight = 1024;
  std::vector<uint8_t> pixels;
};

}  // namespace sv
