#pragma once
// Looks at a store file without changing it. Internal to the prefs folder: game code uses PrefsStore.

#include <filesystem>
#include <string>

#include "platform/prefs/PrefsChanges.h"

struct sqlite3;

namespace sv {

/// What a look at a store file found.
struct PrefsInspection {
  enum class Verdict {
    Read,     ///< sound and ours (or a new, empty database): `values` holds every readable entry
    Corrupt,  ///< SQLite reports it is not a database or is corrupt, and its integrity check fails
    Foreign,  ///< a sound database that is not a store of this game (another program's, another layout)
    Failed,   ///< could not be looked at now (I/O, memory, permissions, a lock): says nothing about the file
  };
  Verdict verdict = Verdict::Failed;
  PrefsValues values;
  int skippedEntries = 0;  ///< entries of an unknown kind or a malformed value
  bool hasTable = false;   ///< the file holds the store's table (false: a new, empty database)
  int errorCode = 0;       ///< SQLite's result code when Failed
  std::string error;       ///< why, unless Read
};

namespace PrefsFileReader {

/// Checks and reads through an open connection, writing nothing: the integrity check first, then the
/// layout, then every entry.
PrefsInspection Inspect(sqlite3* db);

/// Opens `file` for reading only (never creating, writing or renaming it) and inspects it. Where the
/// folder will not let SQLite make the index it reads a journal with, the main file alone is read.
/// A missing file reads as an empty store.
PrefsInspection ReadWithoutWriting(const std::filesystem::path& file);

/// True for the result codes SQLite gives when another connection holds the file locked.
bool IsBusy(int code);

}  // namespace PrefsFileReader
}  // namespace sv
