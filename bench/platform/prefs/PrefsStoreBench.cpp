// What a save costs the frame that asks for it, and what a read from memory costs.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace {

// Times saves into a store opened on a folder, and reads from a store held in memory. The two save
// benchmarks change a value and flush it in the same iteration, so both halves are counted.
// BenchFolder gives them a path of their own and deletes it afterwards; it must be declared before
// the store, so that the store is destroyed first.
class BenchFolder {
 public:
  BenchFolder()
      : path(std::filesystem::temp_directory_path() / ("sv-prefs-bench-" + std::to_string(getpid()))) {
    // The process id may repeat, and both save benchmarks share the path, so each run clears it
    // first. The folder itself is not created here.
    std::filesystem::remove_all(path);
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

void BM_SetIntAndFlush(benchmark::State& state) {
  sv::Log::SetStderrEnabled(false);
  BenchFolder folder;
  auto store = sv::PrefsStore::Open(folder.path);
  int32_t value = 0;
  for (auto _ : state) {
    // A new number each time, so no flush follows a write of the value already stored.
    store->SetInt("DriveTime", ++value);
    benchmark::DoNotOptimize(store->Flush());
  }
}
BENCHMARK(BM_SetIntAndFlush);

// About the size of a stored save record.
void BM_SetRecordAndFlush(benchmark::State& state) {
  sv::Log::SetStderrEnabled(false);
  BenchFolder folder;
  auto store = sv::PrefsStore::Open(folder.path);
  std::string record(1400, 'A');
  for (auto _ : state) {
    // Flipping the lowest bit turns 'A' (65) into '@' (64) or back, so each record differs from
    // the one before while its length stays 1400.
    record[state.iterations() % record.size()] ^= 1;
    store->SetString("SavedData_Analytics", record);
    benchmark::DoNotOptimize(store->Flush());
  }
}
BENCHMARK(BM_SetRecordAndFlush);

void BM_GetInt(benchmark::State& state) {
  auto store = sv::PrefsStore::InMemory();
  for (int i = 0; i < 50; ++i) store->SetInt("DriveDistance_" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("DriveDistance_17"));
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
  auto store = sv::PrefsStore::InMemory();
  store->SetString("SavedData_Settings", std::string(400, 'A'));
  // The wanted string sits among 50 other keys, so the lookup is not made in a store of one entry.
  for (int i = 0; i < 50; ++i) store->SetInt("DriveDistance_" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("SavedData_Settings"));
}
BENCHMARK(BM_GetString);

}  // namespace
