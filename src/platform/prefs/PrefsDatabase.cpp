#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <system_error>

#include "platform/prefs/PrefsFileReader.h"

namespace sv {
namespace {

using Verdict = PrefsInspection::Verdict;
using OpenStatus = PrefsDatabase::OpenStatus;

// A writer in another process (a second copy of the game) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 250;

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Binds the kind and the value of one entry to parameters 2 and 3.
int BindValue(sqlite3_stmt* statement, const PrefsValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    const int code = sqlite3_bind_int(statement, 2, PrefsDatabase::KindString);
    return code != SQLITE_OK
               ? code
               : sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
  }
  if (const auto* number = std::get_if<int32_t>(&value)) {
    const int code = sqlite3_bind_int(statement, 2, PrefsDatabase::KindInt);
    return code != SQLITE_OK ? code : sqlite3_bind_int64(statement, 3, *number);
  }
  const int code = sqlite3_bind_int(statement, 2, PrefsDatabase::KindFloat);
  return code != SQLITE_OK
             ? code
             : sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(std::get<float>(value)));
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

PrefsDatabase::OpenResult Outcome(OpenStatus status, std::string error, PrefsInspection* read = nullptr) {
  PrefsDatabase::OpenResult result;
  result.status = status;
  result.error = std::move(error);
  if (read) {
    result.values = std::move(read->values);
    result.skippedEntries = read->skippedEntries;
  }
  return result;
}

// The file could not be used for writing (`why`): read what can be read, change nothing. Only a
// verdict of the writing connection may call a file corrupt, so whatever this look finds, it moves
// nothing aside.
PrefsDatabase::OpenResult ReadInstead(const std::filesystem::path& file, int code, const std::string& why) {
  if (PrefsFileReader::IsBusy(code)) return Outcome(OpenStatus::Busy, why);
  PrefsInspection read = PrefsFileReader::ReadWithoutWriting(file);
  switch (read.verdict) {
    case Verdict::Read: return Outcome(OpenStatus::ReadOnly, why, &read);
    case Verdict::Foreign: return Outcome(OpenStatus::Foreign, read.error);
    default: return Outcome(OpenStatus::Unreadable, why);
  }
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(
      file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  // Owned from here on, so every return closes the connection before the file may be moved or read again.
  std::unique_ptr<PrefsDatabase> database(raw ? new PrefsDatabase(raw) : nullptr);
  if (code != SQLITE_OK) {
    const std::string why = ErrorOf(raw);
    database.reset();
    return ReadInstead(file, code, why);
  }
  // SQLite opens a file it may not write for reading only, and says so here. Reading through this
  // connection would leave journal files as unwritable as the file, so it is read another way.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    database.reset();
    return ReadInstead(file, SQLITE_READONLY, "the file is read-only");
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Closing checkpoints the journal into the main file; until the file is known to be sound it must
  // stay exactly as it was found, journal and all.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  PrefsInspection read = PrefsFileReader::Inspect(raw);
  switch (read.verdict) {
    case Verdict::Corrupt: return Outcome(OpenStatus::Corrupt, read.error);
    case Verdict::Foreign: return Outcome(OpenStatus::Foreign, read.error);
    case Verdict::Failed: database.reset(); return ReadInstead(file, read.errorCode, read.error);
    case Verdict::Read: break;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  std::string error;
  for (const char* sql :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
        "value) WITHOUT ROWID"}) {
    if (!database->Exec(sql, error)) return Outcome(OpenStatus::ReadOnly, error, &read);
  }
  if (!database->Prepare(error)) return Outcome(OpenStatus::ReadOnly, error, &read);

  OpenResult result = Outcome(OpenStatus::Ok, {}, &read);
  result.database = std::move(database);
  return result;
}

std::optional<std::filesystem::path> PrefsDatabase::MoveAside(const std::filesystem::path& file,
                                                              std::string& error) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".corrupt-" + UtcStamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);

  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A journal left beside a fresh file would be replayed into it, so it travels with its database.
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path journal = file.string() + suffix;
    if (!fs::exists(fs::symlink_status(journal, ec))) continue;
    fs::rename(journal, target.string() + suffix, ec);
    if (ec) {
      error = "moving " + journal.string() + " failed: " + ec.message();
      return std::nullopt;
    }
  }
  fs::remove(file.string() + "-shm", ec);
  return target;
}

PrefsDatabase::~PrefsDatabase() {
  sqlite3_finalize(upsert);
  sqlite3_finalize(erase);
  sqlite3_finalize(eraseAll);
  sqlite3_close(db);
}

bool PrefsDatabase::Prepare(std::string& error) {
  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } statements[] = {
      {kUpsertSql, &upsert},
      {"DELETE FROM prefs WHERE key = ?1", &erase},
      {"DELETE FROM prefs", &eraseAll},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr) != SQLITE_OK) {
      error = ErrorOf(db);
      return false;
    }
  }
  return true;
}

bool PrefsDatabase::Exec(const char* sql, std::string& error) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = ErrorOf(db);
  return false;
}

bool PrefsDatabase::Step(sqlite3_stmt* statement, std::string& error) {
  const int code = sqlite3_step(statement);
  if (code != SQLITE_DONE) error = ErrorOf(db);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE;
}

bool PrefsDatabase::Write(const PrefsChanges& changes, std::string& error) {
  if (changes.Empty()) return true;
  // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway through.
  if (!Exec("BEGIN IMMEDIATE", error)) return false;
  bool ok = !changes.clearAll || Step(eraseAll, error);
  for (auto it = changes.values.begin(); ok && it != changes.values.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* statement = value ? upsert : erase;
    int bound = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (bound == SQLITE_OK && value) bound = BindValue(statement, *value);
    if (bound != SQLITE_OK) {
      error = "key \"" + key + "\": " + sqlite3_errstr(bound);
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
      ok = false;
    } else {
      ok = Step(statement, error);
    }
  }
  if (ok && Exec("COMMIT", error)) return true;
  std::string ignored;
  Exec("ROLLBACK", ignored);
  return false;
}

}  // namespace sv
