#include "platform/prefs/PrefsWriter.h"

#include <utility>

#include "platform/core/Log.h"

namespace sv {

PrefsWriter::PrefsWriter(std::unique_ptr<PrefsDatabase> database, std::filesystem::path file)
    : file(std::move(file)), database(std::move(database)) {
  const bool writable = this->database != nullptr;
  canWrite = writable;
  hasDatabase = writable;
  failureRuns = writable ? 0 : 1;
  failureReported = !writable;
  thread = std::thread([this] { Run(); });
}

PrefsWriter::~PrefsWriter() {
  {
    std::lock_guard lock(stateMutex);
    stopping = true;
  }
  wake.notify_one();
  thread.join();
  WritePending(Caller::Close);
}

template <typename Change>
void PrefsWriter::Record(Change change) {
  bool first = false;
  {
    std::lock_guard lock(stateMutex);
    first = pending.Empty();
    change(pending);
    if (first) dueAt = std::chrono::steady_clock::now() + kWriteDelay;
  }
  if (first) wake.notify_one();
}

void PrefsWriter::Set(std::string_view key, PrefsValue value) {
  Record([&](PrefsChanges& changes) { changes.Set(key, std::move(value)); });
}

void PrefsWriter::Delete(std::string_view key) {
  Record([&](PrefsChanges& changes) { changes.Delete(key); });
}

void PrefsWriter::DeleteAll() {
  Record([](PrefsChanges& changes) { changes.DeleteAll(); });
}

bool PrefsWriter::Flush() { return WritePending(Caller::Flush); }

bool PrefsWriter::WritePending(Caller caller) {
  // Holding the connection while taking the batch keeps batches on disk in the order they were taken.
  std::lock_guard databaseLock(databaseMutex);
  PrefsChanges batch;
  {
    std::lock_guard lock(stateMutex);
    batch = std::exchange(pending, PrefsChanges{});
  }
  if (batch.Empty()) return true;
  std::string error;
  if (!database) {
    // Whatever the file is now, a write only goes to a sound store of ours that opens for writing.
    PrefsDatabase::OpenResult reopened = PrefsDatabase::Open(file);
    if (reopened.status == PrefsDatabase::OpenStatus::Ok) {
      database = std::move(reopened.database);
      hasDatabase = true;
    } else {
      error = reopened.error;
    }
  }
  const bool ok = database && database->Write(batch, error);
  lastWriteFailed = !ok;
  if (canWrite.exchange(ok) && !ok) ++failureRuns;
  if (ok) {
    if (failureReported) Log::Info("prefs: saving to " + file.string() + " works again");
    failureReported = false;
    return true;
  }

  {
    // Changes made meanwhile are newer and win over the failed batch.
    std::lock_guard lock(stateMutex);
    pending.Rebase(std::move(batch));
    dueAt = std::chrono::steady_clock::now() + kRetryDelay;
  }
  // Retries come every second and the game flushes often: one line per run of failures is enough,
  // and one more at close, when what is still pending is lost.
  if (!failureReported || caller == Caller::Close) {
    const char* when = caller == Caller::Close ? " at close" : "";
    Log::Error("prefs: saving to " + file.string() + " failed" + when + ": " + error);
  }
  failureReported = true;
  return false;
}

void PrefsWriter::Run() {
  std::unique_lock lock(stateMutex);
  while (!stopping) {
    if (pending.Empty()) {
      wake.wait(lock, [&] { return stopping || !pending.Empty(); });
      continue;
    }
    if (wake.wait_until(lock, dueAt, [&] { return stopping; })) break;
    if (pending.Empty() || std::chrono::steady_clock::now() < dueAt) continue;  // flushed or failed meanwhile
    lock.unlock();
    WritePending(Caller::Thread);
    lock.lock();
  }
}

}  // namespace sv
