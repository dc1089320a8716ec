/*
 * Serves preferences from a map in memory and passes changes to a writer when the store has a file
 * behind it. Opening a file turns the result into one of two shapes: loaded values with a writer,
 * or an empty store marked unread, which never gets one. Getters look at the map alone; setters
 * and deletes change the map and also tell the writer. The status queries combine the writer's
 * state with two flags set while the store is built. A process-wide pointer, not owning, selects
 * the store that Current() returns.
 */
#include "platform/prefs/PrefsStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsChanges.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/prefs/PrefsFileReader.h"
#include "platform/prefs/PrefsWriter.h"

namespace sv {

// The combination of members tells the kinds of store apart: a writer for a file that was read,
// unread or readOnly without a writer, and neither flag nor writer for InMemory().
struct PrefsStore::Impl {
  PrefsValues values;                   // what the game reads; main thread only
  std::unique_ptr<PrefsWriter> writer;  // null: nothing reaches a file
  bool unread = false;                  // a file was asked for but could not be read: nothing is written
  bool readOnly = false;                // made by OpenReadOnly: nothing is written
  int noticedRuns = 0;                  // failure runs already told to the game

  // An unread store counts as one failure that never ends, so the game is told about it once.
  int FailureRuns() const { return writer ? writer->FailureRuns() : (unread ? 1 : 0); }

  template <typename T>
  T Get(std::string_view key, T defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // get_if gives null when the key holds another type, which is how a mismatch ends in the
    // default.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
  }

  void Set(std::string_view key, PrefsValue value) {
    // The writer must get the value before it is moved into the map below; afterwards a string
    // could be empty.
    if (writer) writer->Set(key, value);
    auto it = values.find(key);
    if (it == values.end()) {
      values.emplace(std::string(key), std::move(value));
    } else {
      // Assigning the whole variant replaces the type too: a key holding the int 3 and then set to
      // a string reads as the default through GetInt.
      it->second = std::move(value);
    }
  }
};

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kInMemoryNote =
    "the game runs on with default preferences, kept in memory and not saved";
constexpr const char* kKeptNote =
    "it is left as it is, and the game runs on with default preferences, kept in memory and not saved";

// Null stands for the built-in in-memory store. The pointer does not own its target.
PrefsStore* current = nullptr;

std::unique_ptr<PrefsStore::Impl> UnreadImpl() {
  auto impl = std::make_unique<PrefsStore::Impl>();
  impl->unread = true;
  return impl;
}

// A damaged file that was moved aside before the store opened a fresh one.
struct MovedAside {
  std::string damage;
  std::filesystem::path to;
};

// Turns what the open found into a store, logging one line for anything but a plain open.
std::unique_ptr<PrefsStore::Impl> Adopt(PrefsDatabase::OpenResult result, const std::filesystem::path& file,
                                        const std::optional<MovedAside>& moved) {
  using Status = PrefsDatabase::OpenStatus;
  const std::string name = file.string();
  const std::string movedNote =
      moved ? "; the damaged file (" + moved->damage + ") was moved aside to " + moved->to.string() : "";
  switch (result.status) {
    case Status::Ok:
      if (moved) {
        Log::Error("prefs: the store file " + name + " is damaged (" + moved->damage +
                   "); moved it aside to " + moved->to.string() + " and starting with default preferences");
      }
      break;
    // Carries on below like Ok, but without an open database: the writer starts from the path
    // alone.
    case Status::ReadOnly:
      Log::Error(
          "prefs: the store file " + name + " cannot be written (" + result.error + ")" + movedNote +
          "; the game plays on with what it holds, kept in memory, and saves once writing works again");
      break;
    case Status::Busy:
      Log::Error("prefs: the store file " + name + " is locked by another program (" + result.error + ")" +
                 movedNote + "; " + kKeptNote);
      return UnreadImpl();
    case Status::Unreadable:
    case Status::Corrupt:  // only when a fresh file is damaged at once: it is not moved again
      Log::Error("prefs: the store file " + name + " cannot be read (" + result.error + ")" + movedNote +
                 "; " + kKeptNote);
      return UnreadImpl();
    case Status::Foreign:
      Log::Error("prefs: the file " + name + " is not a preferences store of this game (" + result.error +
                 ")" + movedNote + "; " + kKeptNote);
      return UnreadImpl();
  }
  // Just Ok and ReadOnly get here; the other statuses have returned an unread store.
  if (result.skippedEntries > 0) {
    Log::Warning("prefs: ignored " + std::to_string(result.skippedEntries) + " unreadable entries in " +
                 name);
  }
  auto impl = std::make_unique<PrefsStore::Impl>();
  impl->values = std::move(result.values);
  impl->writer = std::make_unique<PrefsWriter>(std::move(result.database), file);
  return impl;
}

// Opens `file`. Only damage that SQLite itself reports moves it aside for a fresh one; any other
// trouble leaves the player's file exactly as it was.
std::unique_ptr<PrefsStore::Impl> OpenFile(const std::filesystem::path& file) {
  PrefsDatabase::OpenResult result = PrefsDatabase::Open(file);
  if (result.status != PrefsDatabase::OpenStatus::Corrupt)
    return Adopt(std::move(result), file, std::nullopt);

  std::string moveError;
  const std::optional<std::filesystem::path> movedTo = PrefsDatabase::MoveAside(file, moveError);
  // The damaged file still occupies the path, so opening again would meet the same damage.
  if (!movedTo) {
    Log::Error("prefs: the store file " + file.string() + " is damaged (" + result.error +
               ") and could not be moved aside (" + moveError + "); " + kInMemoryNote);
    return UnreadImpl();
  }
  // The rename has freed the path, so this open can create a new file. Its result goes straight to
  // Adopt, which keeps a second failure from starting another move.
  return Adopt(PrefsDatabase::Open(file), file, MovedAside{result.error, *movedTo});
}

std::optional<std::filesystem::path> HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
  // Holds the strings that entry points to, so the path has to be built from pw_dir before the
  // buffer goes away.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both need
  // checking.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

}  // namespace

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

// Clearing the pointer makes Current() fall back to the built-in store instead of a destroyed one.
PrefsStore::~PrefsStore() {
  // The writer's destructor writes what is still pending.
  if (current == this) current = nullptr;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // Whether the path is a folder now decides, not ec, which may be clear even though the path is
  // unusable.
  if (!std::filesystem::is_directory(dataDir)) {
    const std::string reason = ec ? ec.message() : "not a folder";
    Log::Error("prefs: the data folder " + dataDir.string() + " cannot be used (" + reason + "); " +
               kInMemoryNote);
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<PrefsStore>(new PrefsStore(UnreadImpl()));
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(OpenFile(dataDir / kFileName)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenReadOnly(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kFileName;
  PrefsInspection read = PrefsFileReader::ReadWithoutWriting(file);
  auto impl = std::make_unique<Impl>();
  // No writer is created, so CanSave() is false even after a good read. That case counts no
  // failure run, so it raises no notice either.
  impl->readOnly = true;
  if (read.verdict == PrefsInspection::Verdict::Read) {
    impl->values = std::move(read.values);
  } else {
    Log::Error("prefs: the store file " + file.string() + " cannot be read (" + read.error + ")");
    impl->unread = true;
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::make_unique<Impl>()));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  impl->Set(key, std::string(value));
}

// Does its own lookup instead of using Impl::Get, so the default is copied into a string just when
// it is needed.
std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = impl->values.find(key);
  if (it == impl->values.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) { impl->Set(key, value); }

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return impl->Get(key, defaultValue);
}

void PrefsStore::SetFloat(std::string_view key, float value) { impl->Set(key, value); }

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  return impl->Get(key, defaultValue);
}

// Ignores the type: for a key holding a string this is true, yet GetInt still returns its default.
bool PrefsStore::HasKey(std::string_view key) const { return impl->values.find(key) != impl->values.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = impl->values.find(key);
  // An absent key leaves the writer untouched.
  if (it == impl->values.end()) return;
  impl->values.erase(it);
  if (impl->writer) impl->writer->Delete(key);
}

void PrefsStore::DeleteAll() {
  impl->values.clear();
  if (impl->writer) impl->writer->DeleteAll();
}

// Without a writer this is true for unread and read-only stores as well, so ask CanSave() whether
// changes are being kept.
bool PrefsStore::Flush() { return impl->writer ? impl->writer->Flush() : true; }

bool PrefsStore::LastOperationFailed() const {
  return impl->unread || (impl->writer && impl->writer->LastWriteFailed());
}

// Other threads can ask because the writer pointer and both flags stay unchanged once the store is
// built.
bool PrefsStore::CanSave() const {
  if (impl->writer) return impl->writer->CanWrite();
  return !impl->unread && !impl->readOnly;
}

bool PrefsStore::IsReadOnly() const {
  if (impl->readOnly) return true;
  // A writer without a database means the file was readable but not writable. An unread store from
  // Open() has no writer and answers false.
  return impl->writer && !impl->writer->HasDatabase();
}

// Compares run counts rather than a flag. For an unread store the first call sees 1 against 0,
// records 1 and returns true; the next sees 1 against 1 and returns false. A run that is already
// over when asked about is recorded but not reported.
bool PrefsStore::TakeCannotSaveNotice() {
  const int runs = impl->FailureRuns();
  if (runs == impl->noticedRuns) return false;
  impl->noticedRuns = runs;
  return !CanSave();
}

PrefsStore& PrefsStore::Current() {
  if (current) return *current;
  // Built on first need and kept until the program ends. Values set here are not carried over to a
  // store installed later.
  static const std::unique_ptr<PrefsStore> builtIn = InMemory();
  return *builtIn;
}

void PrefsStore::SetCurrent(PrefsStore* store) { current = store; }

// Saves the old pointer before replacing it, so scopes nest as long as they end in reverse order.
PrefsStore::ScopedCurrent::ScopedCurrent(PrefsStore& store) : previous(current) { current = &store; }

PrefsStore::ScopedCurrent::~ScopedCurrent() { current = previous; }

// With XDG_DATA_HOME=/data the result is /data/sirenvale. With a relative value such as "data" and
// HOME=/home/player it is /home/player/.local/share/sirenvale.
std::filesystem::path DefaultDataDirectory() {
  std::filesystem::path base;
  // Relative values are to be ignored, by the XDG base-directory rules.
  if (const char* xdg = std::getenv("XDG_DATA_HOME");
      xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else if (std::optional<std::filesystem::path> home = HomeDirectory()) {
    base = *home / ".local" / "share";
  } else {
    std::error_code ec;
    base = std::filesystem::temp_directory_path(ec);
    Log::Warning("prefs: no home folder is known; keeping data under " + base.string());
  }
  const std::filesystem::path dir = base / "sirenvale";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // A failure is just logged and the path still returned; PrefsStore::Open() tries to create the
  // folder again and falls back to memory if there is none.
  if (ec) Log::Warning("prefs: cannot create the data folder " + dir.string() + ": " + ec.message());
  return dir;
}

}  // namespace sv
