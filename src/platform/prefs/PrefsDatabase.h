#pragma once
// The SQLite file behind a preferences store. Internal to the prefs folder: game code uses PrefsStore.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/PrefsChanges.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sv {

/// One connection to a store file (WAL journal, synchronous=NORMAL: a killed process leaves every
/// committed transaction whole and no transaction half applied). Not locked inside: the owner serialises
/// every call.
class PrefsDatabase {
 public:
  enum class OpenStatus {
    Ok,
    Busy,      ///< another process holds the file locked; it is fine, just not ours now
    Unusable,  ///< cannot be opened, is not a database, fails its integrity check or has a foreign layout
  };
  struct OpenResult {
    OpenStatus status = OpenStatus::Unusable;
    std::unique_ptr<PrefsDatabase> database;  ///< set when status is Ok
    PrefsValues values;                       ///< every readable entry of the file
    int skippedEntries = 0;                   ///< entries of an unknown kind or a malformed value
    std::string error;                        ///< why the open failed
  };

  /// Opens or creates `file`, checks it and reads every entry.
  static OpenResult Open(const std::filesystem::path& file);

  /// Renames `file` and its journal files to `<file>.corrupt-<UTC time>` (plus "-wal"/"-shm"), never
  /// deleting anything. Returns the new name of the main file, or nullopt (with `error`) if it failed.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                        std::string& error);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// Applies `changes` in one transaction. On failure nothing changes on disk and `error` says why.
  bool Write(const PrefsChanges& changes, std::string& error);

 private:
  explicit PrefsDatabase(sqlite3* db) : db(db) {}
  bool Prepare(std::string& error);
  bool Exec(const char* sql, std::string& error);
  bool Step(sqlite3_stmt* statement, std::string& error);

  sqlite3* db;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
};

}  // namespace sv
