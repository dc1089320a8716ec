#pragma once
// The folder house-advert pictures are cached in. Names come from a feed, so every call checks the
// name (IsSafeCacheName: no separators, no "..", nothing absolute) and works on that one entry of this
// one folder: files are opened without following symbolic links, written under a temporary name and
// renamed into place, and the folder is kept under a size cap by dropping the oldest pictures.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class IASCacheFolder {
 public:
  /// `capBytes`: the most the "IAS_" files may take together.
  IASCacheFolder(std::filesystem::path folder, uint64_t capBytes);

  const std::filesystem::path& Path() const { return folder; }
  uint64_t CapBytes() const { return capBytes; }

  struct ReadResult {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    std::vector<uint8_t> bytes;
    /// Why it failed (for Failed).
    std::string reason;
  };
  /// The file `name`; a symbolic link or anything but a regular file fails. At most `maxBytes`.
  ReadResult Read(std::string_view name, size_t maxBytes) const;
  /// A regular file (not a link) by that name exists.
  bool Exists(std::string_view name) const;
  /// Writes `bytes` as `name` atomically (a temporary "<name>.part" renamed into place, which replaces a
  /// link of that name rather than writing through it), then evicts the oldest other "IAS_" files while
  /// the folder is over its cap. Returns "" or the reason it failed.
  std::string Write(std::string_view name, std::span<const uint8_t> bytes);
  /// Removes the entry `name` if it exists (a link is removed, never its target).
  void Remove(std::string_view name);
  /// The names of every entry starting with "IAS_".
  std::vector<std::string> List() const;

 private:
  void Evict(std::string_view keep);
  std::filesystem::path folder;
  uint64_t capBytes;
};

}  // namespace sv
