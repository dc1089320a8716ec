#pragma once
// Carries a store's changes to its file: at once on Flush, otherwise from a small thread shortly after
// the first unsaved change.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/prefs/PrefsChanges.h"
#include "platform/prefs/PrefsDatabase.h"

namespace sv {

/// Owns the open database and the changes not yet written. Recording a change never waits for the disk.
/// Every use of the connection (thread or caller) happens under one lock, and each write takes the whole
/// pending batch, so the file always moves forward through states the game had in memory. A failed
/// write keeps its changes pending and is tried again.
class PrefsWriter {
 public:
  /// How long a change may wait for company before the thread writes it (well inside a second).
  static constexpr std::chrono::milliseconds kWriteDelay{250};
  /// How long the thread waits before trying again after a failed write.
  static constexpr std::chrono::milliseconds kRetryDelay{1000};

  /// A null `database` is a file that was read but could not be opened for writing: every write first
  /// tries to open it again, and the failure it starts with counts as already reported.
  PrefsWriter(std::unique_ptr<PrefsDatabase> database, std::filesystem::path file);
  /// Stops the thread and writes what is still pending (logging if that fails).
  ~PrefsWriter();
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  void Set(std::string_view key, PrefsValue value);
  void Delete(std::string_view key);
  void DeleteAll();
  /// Writes everything pending now, from the calling thread. Logs and returns false on failure.
  bool Flush();
  /// The last attempt to write failed (false before the first attempt).
  bool LastWriteFailed() const { return lastWriteFailed.load(); }
  /// The file is open for writing and no write has failed since.
  bool CanWrite() const { return canWrite.load(); }
  /// The file has been opened for writing (at the start or by a retry).
  bool HasDatabase() const { return hasDatabase.load(); }
  /// How many times writing has gone from working to failing, counting a start without the file.
  int FailureRuns() const { return failureRuns.load(); }

 private:
  enum class Caller { Thread, Flush, Close };
  template <typename Change>
  void Record(Change change);
  bool WritePending(Caller caller);
  void Run();

  const std::filesystem::path file;
  std::mutex databaseMutex;                 // taken before stateMutex, never the other way round
  std::unique_ptr<PrefsDatabase> database;  // null until the file can be opened for writing
  bool failureReported = false;             // guarded by databaseMutex

  std::mutex stateMutex;
  std::condition_variable wake;
  PrefsChanges pending;                         // guarded by stateMutex
  std::chrono::steady_clock::time_point dueAt;  // when the thread writes `pending`; guarded by stateMutex
  bool stopping = false;                        // guarded by stateMutex

  std::atomic<bool> lastWriteFailed{false};
  std::atomic<bool> canWrite{false};
  std::atomic<bool> hasDatabase{false};
  std::atomic<int> failureRuns{0};
  std::thread thread;
};

}  // namespace sv
