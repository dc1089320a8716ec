#pragma once
// Built navigation meshes kept on disk between runs, so a map loads without rebuilding its mesh.
// A file names the content it was built from (a hash of the geometry and settings) and carries a
// checksum of its bytes; one that was made from other content, or whose bytes do not add up, is
// not used.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSettings.h"

namespace sv {

class NavMeshCache {
 public:
  /// A 64-bit hash of everything the build reads.
  static uint64_t ContentKey(const NavGeometry& geometry, const NavMeshSettings& settings);
  /// The data stored in `file` for `key`. Nothing when there is no file or it was made for another key
  /// (both silent); nothing and one log line when the file is damaged.
  static std::optional<NavMeshData> Read(const std::filesystem::path& file, uint64_t key);
  /// Writes atomically (a temporary file renamed over `file`), making the folder if needed. False, with
  /// one log line, when it cannot.
  static bool Write(const std::filesystem::path& file, uint64_t key, const NavMeshData& data);
};

}  // namespace sv
