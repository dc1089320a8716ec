#include "platform/prefs/PrefsWriter.h"

#include <utility>

#include "platform/core/Log.h"

namespace sv {

PrefsWriter::PrefsWriter(std::unique_ptr<PrefsDatabase> database, std::filesystem::path file)
    : file(std::move(file)), database(std::move(database)) {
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
  std::string error;
  const bool ok = database->Write(batch, error);
  const bool wasFailing = lastWriteFailed.exchange(!ok);
  if (ok) {
    if (wasFailing) Log::Info("prefs: saving to " + file.string() + " works again");
    return true;
  }

  {
    // Changes made meanwhile are newer and win over the failed batch.
    std::lock_guard lock(stateMutex);
    pending.Rebase(std::move(batch));
    dueAt = std::chrono::steady_clock::now() + kRetryDelay;
  }
  // The thread retries every second; one line per run of failures is enough from it.
  if (caller != Caller::Thread || !wasFailing) {
    const char* when = caller == Caller::Close ? " at close" : "";
    Log::Error("prefs: saving to " + file.string() + " failed" + when + ": " + error);
  }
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
