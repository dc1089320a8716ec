#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <limits>
#include <system_error>

namespace sv {
namespace {

// How each value is kept: texts as TEXT, integers as INTEGER, floats as their 32 bits in an INTEGER
// (a REAL column would turn NaN into NULL and lose its payload).
enum Kind : int { KindString = 0, KindInt = 1, KindFloat = 2 };

// A writer in another process (a second copy of the game) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 250;

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Reads one row; false when its kind or value is not one this store writes.
bool ReadEntry(sqlite3_stmt* row, PrefsValues& values) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
    return false;
  std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                  static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  const int valueType = sqlite3_column_type(row, 2);
  switch (sqlite3_column_int64(row, 1)) {
    case KindString: {
      if (valueType != SQLITE_TEXT) return false;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      values.insert_or_assign(std::move(key),
                              std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
      return true;
    }
    case KindInt: {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max()) {
        return false;
      }
      values.insert_or_assign(std::move(key), static_cast<int32_t>(value));
      return true;
    }
    case KindFloat: {
      const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER || bits < 0 || bits > std::numeric_limits<uint32_t>::max())
        return false;
      values.insert_or_assign(std::move(key), std::bit_cast<float>(static_cast<uint32_t>(bits)));
      return true;
    }
    default: return false;
  }
}

// The single number a query returns, or -1 when it fails.
int CountRows(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int count = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    count = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  return count;
}

// Binds the kind and the value of one entry to parameters 2 and 3.
int BindValue(sqlite3_stmt* statement, const PrefsValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    const int code = sqlite3_bind_int(statement, 2, KindString);
    return code != SQLITE_OK
               ? code
               : sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
  }
  if (const auto* number = std::get_if<int32_t>(&value)) {
    const int code = sqlite3_bind_int(statement, 2, KindInt);
    return code != SQLITE_OK ? code : sqlite3_bind_int64(statement, 3, *number);
  }
  const int code = sqlite3_bind_int(statement, 2, KindFloat);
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

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file) {
  OpenResult result;
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  // Owned from here on, so every early return closes the connection before the file may be moved.
  std::unique_ptr<PrefsDatabase> database(raw ? new PrefsDatabase(raw) : nullptr);
  auto fail = [&](int failedCode, std::string error) {
    result.status = IsBusy(failedCode) ? OpenStatus::Busy : OpenStatus::Unusable;
    result.error = std::move(error);
    return std::move(result);
  };
  if (code != SQLITE_OK) return fail(code, ErrorOf(raw));
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  std::string error;
  // The integrity check comes first: it is what tells a garbage or damaged file apart.
  sqlite3_stmt* check = nullptr;
  code = sqlite3_prepare_v2(raw, "PRAGMA integrity_check(1)", -1, &check, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(check);
  if (code != SQLITE_ROW) {
    sqlite3_finalize(check);
    return fail(code, ErrorOf(raw));
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  std::string verdictText = verdict ? verdict : "";
  for (char& c : verdictText) {
    if (c == '\n') c = ' ';
  }
  sqlite3_finalize(check);
  if (verdictText != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + verdictText);

  // Nothing is changed in the file until it is known to be ours (or new): a file that is moved aside
  // must stay exactly as it was found.
  const int ourTables =
      CountRows(raw, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
  const int allObjects = CountRows(raw, "SELECT count(*) FROM sqlite_schema");
  if (ourTables < 0 || allObjects < 0) return fail(sqlite3_errcode(raw), ErrorOf(raw));
  if (ourTables == 0 && allObjects > 0)
    return fail(SQLITE_CORRUPT, "the file holds another program's tables");
  // Preparing the writes against an existing table proves it has our layout.
  if (ourTables == 1 && !database->Prepare(error)) return fail(sqlite3_errcode(raw), error);

  for (const char* sql :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
        "value) WITHOUT ROWID"}) {
    code = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code, ErrorOf(raw));
  }
  if (ourTables == 0 && !database->Prepare(error)) return fail(sqlite3_errcode(raw), error);

  sqlite3_stmt* rows = nullptr;
  code = sqlite3_prepare_v2(raw, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr);
  if (code != SQLITE_OK) return fail(code, ErrorOf(raw));
  while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
    if (!ReadEntry(rows, result.values)) ++result.skippedEntries;
  }
  sqlite3_finalize(rows);
  if (code != SQLITE_DONE) return fail(code, ErrorOf(raw));

  result.status = OpenStatus::Ok;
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
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path journal = file.string() + suffix;
    if (!fs::exists(fs::symlink_status(journal, ec))) continue;
    fs::rename(journal, target.string() + suffix, ec);
    if (ec) {
      error = "moving " + journal.string() + " failed: " + ec.message();
      return std::nullopt;
    }
  }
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
      {"INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
       &upsert},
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
