#pragma once
// Test helpers: a private folder per test, and a few direct looks at a store file.

#include <filesystem>
#include <string>

namespace sv::test {

/// A fresh, empty folder under the system temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path StoreFile() const { return path / "prefs.sqlite3"; }

 private:
  std::filesystem::path path;
};

/// Makes file permissions bind the calling thread (and threads it starts) even when the tests run as
/// root, by lowering its effective capabilities to override them; restores them when destroyed.
class WithoutRootOverrides {
 public:
  WithoutRootOverrides();
  ~WithoutRootOverrides();
  WithoutRootOverrides(const WithoutRootOverrides&) = delete;
  WithoutRootOverrides& operator=(const WithoutRootOverrides&) = delete;

 private:
  unsigned int saved[2] = {0, 0};
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
/// Runs SQL on a database file with a connection of its own; fails the test on an error.
void ExecSql(const std::filesystem::path& file, const std::string& sql);
/// The first row of PRAGMA integrity_check ("ok" for a sound file), or the error that stopped it.
std::string IntegrityCheck(const std::filesystem::path& file);

}  // namespace sv::test
