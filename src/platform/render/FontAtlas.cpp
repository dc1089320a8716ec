/*
 * Bakes the glyphs of two font faces at several sizes into one shared coverage picture, and
 * answers glyph and kerning queries from what it kept. Load does the work in a fixed order: open
 * the faces, pack every size, cut the picture to the rows in use, then turn glyph rows into 0..1
 * coordinates. Queries pick a face and a set number, with the regular face standing in for a
 * missing bold one. Kerning still reads the mapped font file, so each face keeps its mapping for
 * the atlas's whole life.
 */
#include "platform/render/FontAtlas.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace sv {

namespace {
// Printable ASCII, Latin-1, and a few signs the interface uses.
struct Range {
  int first;
  int count;
};
// Each entry is a first code point and a count: {32, 95} covers 32 to 126.
constexpr Range kRanges[] = {{32, 95},    {160, 96},   {0x2013, 2}, {0x2018, 10}, {0x2022, 1},
                             {0x2026, 1}, {0x20AC, 1}, {0x2122, 1}, {0x2190, 4},  {0x2665, 1}};
}  // namespace

namespace {

/// A font file mapped read-only: kerning reads it for as long as the atlas lives, and mapped, only
/// the few pages of its tables that are read count as the game's memory, not the whole file.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() {
    if (bytes != nullptr) munmap(const_cast<unsigned char*>(bytes), size);
  }
  // The destructor unmaps the file, so a copy would unmap the same memory twice.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // An empty file is refused here because mmap does not accept a length of zero.
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* mapped = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (mapped != MAP_FAILED) {
        bytes = static_cast<const unsigned char*>(mapped);
        size = static_cast<size_t>(st.st_size);
      }
    }
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    return bytes != nullptr;
  }
  const unsigned char* data() const { return bytes; }
  /// Unmaps the pages read so far; later reads bring back only what they touch.
  void DropReadPages() const {
    // Nothing is ever written to the mapping, so dropped pages can be read again from the file
    // without loss.
    if (bytes != nullptr) madvise(const_cast<unsigned char*>(bytes), size, MADV_DONTNEED);
  }

 private:
  const unsigned char* bytes = nullptr;
  size_t size = 0;
};

}  // namespace

// One opened font. `info` points into the bytes of `data`, so the two must live and die together.
// The vectors are all indexed by set number, in the order of bakedHeights.
struct FontAtlas::Face {
  MappedFile data;
  stbtt_fontinfo info{};
  // One entry per baked size.
  std::vector<float> scales;
  std::vector<std::map<uint32_t, Glyph>> glyphs;
  std::vector<Glyph> fallbacks;
};

// Defined here because destroying the unique_ptr<Face> members needs the complete Face.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& regularPath, const std::string& boldPath,
                                           std::vector<float> bakedPixelHeights) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  for (float& h : bakedPixelHeights) h = std::max(h, 4.0f);
  // ChooseSet scans upwards for the first set that is tall enough, and Set takes the last one as
  // the largest; both rely on this order.
  std::sort(bakedPixelHeights.begin(), bakedPixelHeights.end());
  if (bakedPixelHeights.empty()) bakedPixelHeights.push_back(40.0f);
  atlas->bakedHeights = bakedPixelHeights;
  auto loadFace = [&](const std::string& path) -> std::unique_ptr<Face> {
    auto face = std::make_unique<Face>();
    if (!face->data.Open(path)) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) return nullptr;
    for (float h : atlas->bakedHeights) face->scales.push_back(stbtt_ScaleForPixelHeight(&face->info, h));
    face->glyphs.resize(atlas->bakedHeights.size());
    face->fallbacks.resize(atlas->bakedHeights.size());
    return face;
  };
  atlas->regular = loadFace(regularPath);
  if (!atlas->regular) {
    Log::Error("render: font " + regularPath + " could not be read; labels will not be drawn");
    return nullptr;
  }
  atlas->bold = loadFace(boldPath);
  if (!atlas->bold)
    Log::Warning("render: bold font " + boldPath + " could not be read; using the regular face");

  {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&atlas->regular->info, &ascent, &descent, &gap);
    // stb_truetype gives descent as a negative number, so the difference is the line height
    // without the gap: 800 and -200 give 0.8.
    atlas->ascentFraction = static_cast<float>(ascent) / static_cast<float>(ascent - descent);
  }

  atlas->pixels.assign(static_cast<size_t>(atlas->atlasWidth) * atlas->atlasHeight, 0);
  stbtt_pack_context pack;
  // The context writes straight into `pixels`, so the vector must not be resized before
  // stbtt_PackEnd. Two texels of padding keep neighbouring glyphs apart.
  if (!stbtt_PackBegin(&pack, atlas->pixels.data(), atlas->atlasWidth, atlas->atlasHeight, 0, 2, nullptr)) {
    Log::Error("render: font atlas could not be started");
    return nullptr;
  }
  const float invW = 1.0f / static_cast<float>(atlas->atlasWidth);
  int usedRows = 1;
  for (Face* face : {atlas->regular.get(), atlas->bold.get()}) {
    if (!face) continue;
    for (size_t set = 0; set < atlas->bakedHeights.size(); ++set) {
      for (const Range& r : kRanges) {
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
        if (!stbtt_PackFontRange(&pack, face->data.data(), 0, atlas->bakedHeights[set], r.first, r.count,
                                 chars.data()))
          Log::Warning("render: some glyphs did not fit the font atlas");
        for (int i = 0; i < r.count; ++i) {
          const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
          const int codepoint = r.first + i;
          // The entries start zeroed, so a glyph that did not fit has no area and no advance and
          // is skipped. A space has no area either but is kept for its advance.
          if (c.x1 <= c.x0 && c.xadvance == 0.0f) continue;
          // Glyph index 0 means the font lacks the character; leaving it out lets GetGlyph answer
          // with '?' instead.
          if (codepoint > 32 && stbtt_FindGlyphIndex(&face->info, codepoint) == 0) continue;
          Glyph g;
          g.x0 = c.xoff;
          g.y0 = c.yoff;
          g.x1 = c.xoff2;
          g.y1 = c.yoff2;
          g.u0 = c.x0 * invW;
          g.v0 = c.y0;  // in rows until the atlas is cut to the height it uses
          g.u1 = c.x1 * invW;
          g.v1 = c.y1;
          usedRows = std::max(usedRows, static_cast<int>(c.y1) + 1);
          g.advance = c.xadvance;
          face->glyphs[set][static_cast<uint32_t>(codepoint)] = g;
        }
      }
    }
  }
  stbtt_PackEnd(&pack);
  // Baking read the outlines of every glyph; kerning, all that reads the file from now on, reads
  // a few pages of its tables.
  for (const Face* face : {atlas->regular.get(), atlas->bold.get()})
    if (face) face->data.DropReadPages();
  // The glyphs fill a quarter of the rows packing may use: the texture keeps only the rows in use
  // (a power of two, for the mipmaps), megabytes less in the software renderer's memory.
  int height = 1;
  while (height < usedRows) height *= 2;
  // With 200 rows in use the height becomes 256; it never grows past the height that was packed
  // into.
  atlas->atlasHeight = std::min(height, atlas->atlasHeight);
  // Rows run from the top and the width is unchanged, so cutting the end drops only unused rows
  // and moves no glyph.
  atlas->pixels.resize(static_cast<size_t>(atlas->atlasWidth) * static_cast<size_t>(atlas->atlasHeight));
  atlas->pixels.shrink_to_fit();
  const float invH = 1.0f / static_cast<float>(atlas->atlasHeight);
  for (Face* face : {atlas->regular.get(), atlas->bold.get()}) {
    if (!face) continue;
    for (size_t set = 0; set < face->glyphs.size(); ++set) {
      for (auto& [codepoint, g] : face->glyphs[set]) {
        g.v0 *= invH;
        g.v1 *= invH;
      }
      // Copied after the scaling above, so the fallback has its final v range too. If '?' was not
      // baked, this inserts an empty glyph with no advance.
      face->fallbacks[set] = face->glyphs[set]['?'];
    }
  }
  return atlas;
}

float FontAtlas::BakedPixelHeight(int set) const { return bakedHeights[static_cast<size_t>(Set(set))]; }

int FontAtlas::ChooseSet(float screenPixels) const {
  // A set may be up to 15% shorter than the text. With sets of 14, 24 and 44, text 16 pixels high
  // needs 13.6 and gets 14, while 17 needs 14.45 and gets 24; text too tall for them all gets the
  // last set.
  for (int i = 0; i < SetCount(); ++i)
    if (bakedHeights[static_cast<size_t>(i)] >= screenPixels * 0.85f) return i;
  return SetCount() - 1;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(uint32_t codepoint, bool wantBold, int set) const {
  const Face& face = (wantBold && bold) ? *bold : *regular;
  const auto s = static_cast<size_t>(Set(set));
  auto it = face.glyphs[s].find(codepoint);
  return it != face.glyphs[s].end() ? it->second : face.fallbacks[s];
}

// The font stores kerning in its own units; the set's scale turns it into pixels at the baked
// height, so text drawn at another size must scale the result as it does the advances.
float FontAtlas::Kerning(uint32_t left, uint32_t right, bool wantBold, int set) const {
  const Face& face = (wantBold && bold) ? *bold : *regular;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(left), static_cast<int>(right))) *
         face.scales[static_cast<size_t>(Set(set))];
}

}  // namespace sv
