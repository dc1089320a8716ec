/*
 * Turns a built mesh into one checksummed file and back. Write serialises the payload first,
 * because the header placed in front of it holds the payload's length and hash. Read takes the
 * opposite path: header, key, length and checksum, and only then the payload itself. The two sides
 * list the fields by hand in the same order, so a change to one needs the same change to the other
 * and a new kFormat.
 */
#include "platform/nav/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace sv {
namespace {

constexpr char kMagic[8] = {'S', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFormat = 1;
// Magic 8 + format 4 + key 8 + length 8 + checksum 8 = 36 bytes. The fields are written one by
// one, so no struct padding enters the sum.
constexpr size_t kHeaderSize = sizeof(kMagic) + 4 + 8 + 8 + 8;
constexpr int kMaxTileCount = 1 << 14;
constexpr uint32_t kMaxTileBytes = 64u << 20;

/// FNV-1a: stable everywhere, and plenty to tell one build input from another.
class Fnv {
 public:
  // The hash runs on across calls, so adding "ab" then "c" gives the same value as "a" then "bc".
  // Callers that hash several arrays must add their lengths too.
  void Add(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
      hash ^= p[i];
      hash *= 0x100000001B3ull;
    }
  }
  // Hashes the object's raw bytes, so T must be a plain type without padding.
  template <class T>
  void AddValue(T v) {
    Add(&v, sizeof v);
  }
  uint64_t Value() const { return hash; }

 private:
  uint64_t hash = 0xCBF29CE484222325ull;
};

class Writer {
 public:
  // Appends the value as it lies in memory, in the machine's own byte order; Reader::Get copies it
  // back the same way.
  template <class T>
  void Put(T v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  void PutBytes(const std::vector<unsigned char>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  std::vector<unsigned char> bytes;
};

class Reader {
 public:
  Reader(const unsigned char* p, size_t size) : p(p), left(size) {}
  // With too few bytes left it returns false and changes neither `v` nor the position.
  template <class T>
  bool Get(T& v) {
    if (left < sizeof v) return false;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    left -= sizeof v;
    return true;
  }
  bool GetBytes(std::vector<unsigned char>& out, size_t size) {
    // Checked before the copy, so a corrupt size cannot make `out` grow past what the file holds.
    if (left < size) return false;
    out.assign(p, p + size);
    p += size;
    left -= size;
    return true;
  }
  size_t Left() const { return left; }

 private:
  const unsigned char* p;
  size_t left;
};

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 6 & 5 is 4. The
// first test rules out zero and negatives.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

/// Parses the payload; "" on success, else what is wrong.
std::string ParsePayload(Reader& r, NavMeshData& out) {
  uint32_t tileCount = 0;
  // Same order and types as the Put calls in Write.
  if (!r.Get(out.Origin.x) || !r.Get(out.Origin.y) || !r.Get(out.Origin.z) || !r.Get(out.TileWidth) ||
      !r.Get(out.MaxTiles) || !r.Get(out.MaxPolysPerTile) || !r.Get(out.CellHeight) || !r.Get(tileCount))
    return "the grid record is cut short";
  // The negated comparison also rejects a NaN tile width, which `TileWidth <= 0` would let
  // through.
  if (!IsPowerOfTwo(out.MaxTiles) || out.MaxTiles > kMaxTileCount || !IsPowerOfTwo(out.MaxPolysPerTile) ||
      !(out.TileWidth > 0.0f) || tileCount > static_cast<uint32_t>(out.MaxTiles))
    return "the grid record is out of range";
  // A failure part-way leaves `out` half filled; Read then drops it and returns nothing.
  for (uint32_t i = 0; i < tileCount; ++i) {
    NavTileData tile;
    uint32_t size = 0;
    if (!r.Get(tile.X) || !r.Get(tile.Y) || !r.Get(size)) return "tile " + std::to_string(i) + " is cut short";
    // A tile must at least hold Detour's own header, and the upper cap is 64 MiB.
    if (size > kMaxTileBytes || size < sizeof(dtMeshHeader)) return "tile " + std::to_string(i) + " has a bad size";
    if (!r.GetBytes(tile.Bytes, size)) return "tile " + std::to_string(i) + " is cut short";
    out.Tiles.push_back(std::move(tile));
  }
  if (r.Left() != 0) return "there are bytes after the last tile";
  return "";
}

}  // namespace

uint64_t NavMeshCache::ContentKey(const NavGeometry& geometry, const NavMeshSettings& s) {
  Fnv h;
  // The format and Detour's tile version are part of the key, so raising either makes older files
  // count as out of date.
  h.AddValue(kFormat);
  h.AddValue(DT_NAVMESH_VERSION);
  // Each count goes in before its array, so bytes moving from the end of one array to the start of
  // the next still change the key.
  h.AddValue(geometry.Vertices.size());
  h.Add(geometry.Vertices.data(), geometry.Vertices.size() * sizeof(Vector3));
  h.AddValue(geometry.Triangles.size());
  h.Add(geometry.Triangles.data(), geometry.Triangles.size() * sizeof(int));
  h.AddValue(geometry.Areas.size());
  h.Add(geometry.Areas.data(), geometry.Areas.size() * sizeof(NavArea));
  // A new setting that affects the build must be added here, or a mesh baked with its old value
  // would still be accepted.
  for (float v : {s.CellSize, s.CellHeight, s.AgentHeight, s.AgentRadius, s.AgentMaxClimb, s.AgentMaxSlope,
                  s.TileSize, s.RegionMinSize, s.RegionMergeSize, s.EdgeMaxLength, s.EdgeMaxError,
                  s.DetailSampleDistance, s.DetailSampleMaxError})
    h.AddValue(v);
  return h.Value();
}

std::optional<NavMeshData> NavMeshCache::Read(const std::filesystem::path& file, uint64_t key) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as no file.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto damaged = [&](const std::string& what) -> std::optional<NavMeshData> {
    Log::Warning("nav: the cached mesh " + file.string() + " is damaged (" + what + "); it will be rebuilt");
    return std::nullopt;
  };
  if (!in.good() && !in.eof()) return damaged("it cannot be read");
  Reader header(bytes.data(), bytes.size());
  char magic[sizeof kMagic];
  uint32_t format = 0;
  uint64_t storedKey = 0, length = 0, checksum = 0;
  // This one test guarantees all 36 bytes, which is why the results of the Get calls below are
  // ignored and the later subtraction of kHeaderSize cannot wrap.
  if (bytes.size() < kHeaderSize) return damaged("the header is cut short");
  for (char& c : magic) header.Get(c);
  header.Get(format);
  header.Get(storedKey);
  header.Get(length);
  header.Get(checksum);
  if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return damaged("it is not a navigation-mesh cache");
  // Another format or other content is simply out of date, not damage.
  if (format != kFormat || storedKey != key) return std::nullopt;
  if (length != bytes.size() - kHeaderSize) return damaged("its length does not match");
  Fnv h;
  // Hashed before parsing, so ParsePayload sees only bytes that match what the header recorded.
  h.Add(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
  if (h.Value() != checksum) return damaged("its checksum does not match");
  NavMeshData data;
  Reader payload(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
  if (std::string error = ParsePayload(payload, data); !error.empty()) return damaged(error);
  return data;
}

bool NavMeshCache::Write(const std::filesystem::path& file, uint64_t key, const NavMeshData& data) {
  Writer payload;
  payload.Put(data.Origin.x);
  payload.Put(data.Origin.y);
  payload.Put(data.Origin.z);
  payload.Put(data.TileWidth);
  payload.Put(data.MaxTiles);
  payload.Put(data.MaxPolysPerTile);
  payload.Put(data.CellHeight);
  payload.Put(static_cast<uint32_t>(data.Tiles.size()));
  for (const NavTileData& tile : data.Tiles) {
    payload.Put(tile.X);
    payload.Put(tile.Y);
    payload.Put(static_cast<uint32_t>(tile.Bytes.size()));
    payload.PutBytes(tile.Bytes);
  }
  Fnv h;
  h.Add(payload.bytes.data(), payload.bytes.size());
  Writer header;
  for (char c : kMagic) header.Put(c);
  header.Put(kFormat);
  header.Put(key);
  header.Put(static_cast<uint64_t>(payload.bytes.size()));
  header.Put(h.Value());

  std::error_code ec;
  // The error is not tested here: without the folder the temporary file fails to open, and the
  // stream check below reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The temporary file sits beside the target, so the rename stays within one folder and replaces
  // the old cache in a single step.
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.bytes.data()), static_cast<std::streamsize>(header.bytes.size()));
    out.write(reinterpret_cast<const char*>(payload.bytes.data()),
              static_cast<std::streamsize>(payload.bytes.size()));
    // Pushes buffered bytes out now, so a full disk shows in the check below instead of going
    // unnoticed in the destructor.
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ec);
      Log::Warning("nav: cannot write the mesh cache " + file.string());
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    Log::Warning("nav: cannot write the mesh cache " + file.string());
    return false;
  }
  return true;
}

}  // namespace sv
