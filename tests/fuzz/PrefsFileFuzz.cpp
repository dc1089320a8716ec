// Any bytes as the preferences file: looking at it must give its entries or one line and an empty
// store, never a crash, and must leave the bytes exactly as they were.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace {

// A private folder for the run, removed when the fuzzer exits.
struct RunFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("sv-fuzz-prefs-" + std::to_string(getpid()));
  RunFolder() {
    std::filesystem::create_directories(path);
    sv::Log::SetStderrEnabled(false);
  }
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& Folder() {
  static const RunFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = Folder() / "prefs.sqlite3";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(size));
  {
    auto store = sv::PrefsStore::OpenReadOnly(Folder());
    if (store->CanSave() || !store->IsReadOnly()) __builtin_trap();
    store->SetInt("DriveTime", 1);  // memory only
    if (store->GetInt("DriveTime") != 1 || !store->Flush()) __builtin_trap();
  }
  std::ifstream in(file, std::ios::binary);
  const std::string after{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (after != bytes) __builtin_trap();
  for (const char* journal : {"-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + journal);
  return 0;
}
