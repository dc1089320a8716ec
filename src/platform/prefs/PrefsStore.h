#pragma once
// The key-value preferences the game keeps between runs.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sv {

/// Key-value preferences: strings, 32-bit ints and floats by key. Reads come from memory;
/// writes reach disk at Flush() and, without one, within a second. Main-thread API.
///
/// A key holds one value of one type; setting it with another type replaces it. Reading a key with the
/// wrong type returns the default. Floats come back bit for bit (NaN payloads and -0 included). A crash
/// at any instant leaves every key on disk with its old or its new value.
class PrefsStore {
 public:
  /// Opens (or creates) the store file `<dataDir>/prefs.sqlite3`. Never fails, and never costs the
  /// player a healthy file: each trouble is logged once and
  ///   - a file SQLite reports as not a database or corrupt, failing its integrity check, is moved aside
  ///     (renamed, never deleted) and the store starts empty on a new file;
  ///   - a file that can be read but not written (a read-only file or folder, a full disk, an I/O error)
  ///     is left as it is; the game plays on what it holds, in memory, and writes are tried again;
  ///   - a file that cannot be read at all, or is not a store of this game, is left as it is and the
  ///     store runs on empty in memory, never writing to it.
  /// CanSave() and TakeCannotSaveNotice() tell the game when progress is not being kept.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);
  /// Reads `<dataDir>/prefs.sqlite3` without creating, writing or moving anything (tools). Setters
  /// change memory only. A missing file reads as empty; one that cannot be read is logged and reads as
  /// empty with LastOperationFailed() true.
  static std::unique_ptr<PrefsStore> OpenReadOnly(const std::filesystem::path& dataDir);
  /// A store that lives only in memory (tests, tools).
  static std::unique_ptr<PrefsStore> InMemory();
  ~PrefsStore();  // flushes
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int32_t value);
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Writes every pending change to disk now (one transaction). Returns false and logs if the write failed;
  /// the changes then stay pending and are tried again. An in-memory store has nothing to write: true.
  bool Flush();
  /// True when the file could not be read at open (the store then runs on empty in memory and stays so),
  /// or the last attempt to write it failed. Setters only change memory, so after a setter this tells
  /// whether saving has been failing. False for a store made by InMemory().
  bool LastOperationFailed() const;

  /// False while changes are not reaching the file: it could not be read or written at open, or the
  /// last write failed (a full disk). True again once a retried write lands. A store made by InMemory()
  /// is asked to keep nothing: true. Any thread may ask; the answer may change between two calls.
  bool CanSave() const;
  /// The file was found readable but not writable at open (sqlite3_db_readonly, a read-only folder, a
  /// full disk) or the store was made by OpenReadOnly(), and no write has landed since.
  bool IsReadOnly() const;
  /// True once each time saving stops working (at open or later), while it still does not work: the
  /// game shows its "progress cannot be saved" message when this returns true. Main thread; cheap
  /// enough to ask every frame.
  bool TakeCannotSaveNotice();

  /// The store the game uses (the app opens it at start-up). Never null: before anything is set it is an
  /// in-memory store. Tests install their own with ScopedCurrent.
  static PrefsStore& Current();
  /// Installs a store as Current() for its lifetime; the store must outlive it.
  class ScopedCurrent {
   public:
    explicit ScopedCurrent(PrefsStore& store);
    ~ScopedCurrent();  // restores the previous one
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

   private:
    PrefsStore* previous;
  };
  static void SetCurrent(PrefsStore* store);  // nullptr → the built-in in-memory store

  struct Impl;  // defined and used only inside the store's own code

 private:
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

/// `$XDG_DATA_HOME/sirenvale`, default `~/.local/share/sirenvale` (created if missing).
std::filesystem::path DefaultDataDirectory();

}  // namespace sv
