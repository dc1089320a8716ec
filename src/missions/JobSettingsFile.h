#pragma once
// What every map's jobs share, `content/jobs/jobs.json`:
//
//   { "version": 1, "failedTexts": ["[FF3333]We lost them.[-]\n[c][333333]Drive faster."] }
//
// "failedTexts" are the reasons a lost job may be blamed on, one shown at random (1 to 64 of them).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sv {

struct JobSettings {
  std::vector<std::string> failedTexts;
};

struct JobSettingsLoad {
  std::optional<JobSettings> Settings;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks the file; logs the error once on failure.
JobSettingsLoad LoadJobSettingsFile(const std::filesystem::path& file);

}  // namespace sv
