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
  /// How each value is kept: texts as TEXT, integers as INTEGER, floats as their 32 bits in an INTEGER
  /// (a REAL column would turn NaN into NULL and lose its payload).
  enum Kind : int { KindString = 0, KindInt = 1, KindFloat = 2 };
  /// The store's upsert; it prepares only against the store's own layout.
  static constexpr const char* kUpsertSql =
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

  enum class OpenStatus {
    Ok,          ///< read, and open for writing
    ReadOnly,    ///< read (or absent), but it cannot be written now: a read-only file or folder, a full
                 ///< disk, an I/O error. Nothing was changed; writing may work later
    Busy,        ///< another process holds the file locked; it is fine, just not ours now. Not read
    Unreadable,  ///< could not be read (permissions, I/O, memory); kept as it is
    Corrupt,     ///< SQLite reports it is not a database or is corrupt, and it fails its integrity check
    Foreign,     ///< a sound database that is not a store of this game; kept as it is
  };
  struct OpenResult {
    OpenStatus status = OpenStatus::Unreadable;
    std::unique_ptr<PrefsDatabase> database;  ///< set when status is Ok
    PrefsValues values;                       ///< every readable entry (Ok and ReadOnly)
    int skippedEntries = 0;                   ///< entries of an unknown kind or a malformed value
    std::string error;                        ///< why the status is not Ok
  };

  /// Opens or creates `file`, checks it and reads every entry. Changes nothing in a file that is not
  /// a sound store of this game, and nothing at all unless the status is Ok.
  static OpenResult Open(const std::filesystem::path& file);

  /// Renames `file` and its journal to `<file>.corrupt-<UTC time>` (plus "-wal" or "-journal"), never
  /// deleting data. The "-shm" index holds none (SQLite rebuilds it from the "-wal"), and a stale or torn
  /// one can stop the kept copy from opening, so it is removed instead of carried along. Returns the new
  /// name of the main file, or nullopt (with `error`) if it failed.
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
