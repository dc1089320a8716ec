#include "platform/prefs/PrefsFileReader.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/prefs/PrefsDatabase.h"

namespace sv::PrefsFileReader {
namespace {

using Verdict = PrefsInspection::Verdict;

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

PrefsInspection Failure(Verdict verdict, int code, std::string error) {
  PrefsInspection result;
  result.verdict = verdict;
  result.errorCode = code;
  result.error = std::move(error);
  return result;
}

// Reads one row; false when its kind or value is not one this store writes.
bool ReadEntry(sqlite3_stmt* row, PrefsValues& values) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
    return false;
  std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                  static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  const int valueType = sqlite3_column_type(row, 2);
  switch (sqlite3_column_int64(row, 1)) {
    case PrefsDatabase::KindString: {
      if (valueType != SQLITE_TEXT) return false;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      values.insert_or_assign(std::move(key),
                              std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
      return true;
    }
    case PrefsDatabase::KindInt: {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max()) {
        return false;
      }
      values.insert_or_assign(std::move(key), static_cast<int32_t>(value));
      return true;
    }
    case PrefsDatabase::KindFloat: {
      const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER || bits < 0 || bits > std::numeric_limits<uint32_t>::max())
        return false;
      values.insert_or_assign(std::move(key), std::bit_cast<float>(static_cast<uint32_t>(bits)));
      return true;
    }
    default: return false;
  }
}

// The single number a query returns; false when it fails.
bool CountRows(sqlite3* db, const char* sql, int& count) {
  sqlite3_stmt* statement = nullptr;
  bool ok = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW;
  if (ok) count = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  return ok;
}

// "file:" followed by the path with every byte SQLite's URI parser might read as syntax escaped.
std::string ReadOnlyUri(const std::filesystem::path& file, const char* options) {
  std::string uri = "file:";
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?" + options;
}

PrefsInspection InspectUri(const std::string& uri) {
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  PrefsInspection result = code == SQLITE_OK ? Inspect(db) : Failure(Verdict::Failed, code, ErrorOf(db));
  sqlite3_close(db);
  return result;
}

}  // namespace

bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

PrefsInspection Inspect(sqlite3* db) {
  // The integrity check comes first: it is what tells a damaged file from one that could not be read.
  sqlite3_stmt* check = nullptr;
  int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(check);
  if (code != SQLITE_ROW) {
    code = sqlite3_extended_errcode(db);
    sqlite3_finalize(check);
    return Failure(IsCorruption(code) ? Verdict::Corrupt : Verdict::Failed, code, ErrorOf(db));
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  std::string verdictText = verdict ? verdict : "";
  for (char& c : verdictText) {
    if (c == '\n') c = ' ';
  }
  sqlite3_finalize(check);
  if (verdictText != "ok")
    return Failure(Verdict::Corrupt, SQLITE_CORRUPT, "integrity check failed: " + verdictText);

  int ourTables = 0;
  int allObjects = 0;
  if (!CountRows(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                 ourTables) ||
      !CountRows(db, "SELECT count(*) FROM sqlite_schema", allObjects)) {
    return Failure(Verdict::Failed, sqlite3_extended_errcode(db), ErrorOf(db));
  }
  PrefsInspection result;
  result.verdict = Verdict::Read;
  if (ourTables == 0) {
    if (allObjects > 0)
      return Failure(Verdict::Foreign, SQLITE_OK, "the file holds another program's tables");
    return result;  // a new database: nothing to read
  }
  result.hasTable = true;

  // The store's own upsert prepares only against its layout (a unique key among the three columns).
  sqlite3_stmt* probe = nullptr;
  code = sqlite3_prepare_v2(db, PrefsDatabase::kUpsertSql, -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (code != SQLITE_OK) {
    const int failed = sqlite3_extended_errcode(db);
    return Failure(failed == SQLITE_ERROR ? Verdict::Foreign : Verdict::Failed, failed,
                   "the prefs table has another layout: " + ErrorOf(db));
  }

  sqlite3_stmt* rows = nullptr;
  code = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr);
  if (code == SQLITE_OK) {
    while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
      if (!ReadEntry(rows, result.values)) ++result.skippedEntries;
    }
  }
  sqlite3_finalize(rows);
  // The file passed its check a moment ago, so a failure here is no proof of damage.
  if (code != SQLITE_DONE) return Failure(Verdict::Failed, sqlite3_extended_errcode(db), ErrorOf(db));
  return result;
}

PrefsInspection ReadWithoutWriting(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    PrefsInspection empty;
    empty.verdict = Verdict::Read;
    return empty;
  }
  // Without a journal beside it the main file holds everything, and reading it as unchanging makes no
  // journal files: a read-only look would leave them behind, as unwritable as the file itself.
  const std::string mainFileOnly = ReadOnlyUri(file, "immutable=1");
  if (!std::filesystem::exists(std::filesystem::symlink_status(file.string() + "-wal", ec)))
    return InspectUri(mainFileOnly);
  PrefsInspection result = InspectUri(ReadOnlyUri(file, "mode=ro"));
  if (result.verdict != Verdict::Failed || IsBusy(result.errorCode)) return result;
  // A read-only folder cannot hold the journal's index, so SQLite refuses even to read; the main file
  // alone misses only what a crashed run left in the journal.
  PrefsInspection fallback = InspectUri(mainFileOnly);
  return fallback.verdict == Verdict::Read ? fallback : result;
}

}  // namespace sv::PrefsFileReader
