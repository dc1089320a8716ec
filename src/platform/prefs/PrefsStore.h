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
  /// Opens (or creates) the store file `<dataDir>/prefs.sqlite3`. Never fails: a file that cannot be
  /// opened or is corrupt is logged once, moved aside (renamed, never deleted) and the store runs on
  /// empty (in memory if the folder is unusable).
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);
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
  /// True while the store's last attempt to reach its file failed: the open (the store then runs in
  /// memory and stays so), a background write or Flush. Setters only change memory, so after a setter this
  /// tells whether saving has been failing. False for a store made by InMemory().
  bool LastOperationFailed() const;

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
