/*
 * Gives each test its own temporary folder, lowers the calling thread's permission overrides for a
 * while, and examines files as raw bytes or through a separate SQLite connection. The capability
 * guard reads the current sets, clears three effective bits and later puts the saved effective
 * words back. File contents pass through in binary mode, so they can be compared byte for byte.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace sv::test {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The process id separates test runs going on at once, the counter separates folders within one
  // run. An earlier process may have had the same id, hence the removal before creation.
  path = std::filesystem::temp_directory_path() /
         ("sv-prefs-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

namespace {
// The raw system call changes only the calling thread; glibc offers no wrapper without libcap.
bool Capabilities(__user_cap_data_struct (&data)[2], bool set) {
  // A pid of 0 means the calling thread; version 3 of the interface uses two 32-bit words per set.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}
}  // namespace

WithoutRootOverrides::WithoutRootOverrides() {
  __user_cap_data_struct data[2]{};
  if (!Capabilities(data, false)) return;
  saved[0] = data[0].effective;
  saved[1] = data[1].effective;
  // For example, CAP_FOWNER is 3, so bit 3 of data[0] is cleared. The permitted set stays as it
  // was, which lets the destructor raise the bits again.
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    data[capability / 32].effective &= ~(1u << (capability % 32));
  EXPECT_TRUE(Capabilities(data, true));
}

WithoutRootOverrides::~WithoutRootOverrides() {
  __user_cap_data_struct data[2]{};
  if (!Capabilities(data, false)) return;
  data[0].effective = saved[0];
  data[1].effective = saved[1];
  Capabilities(data, true);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ExecSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(code, SQLITE_OK) << (error ? error : "") << " in: " << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // Without the CREATE flag a missing file is an error, not a new empty database that would pass
  // as "ok".
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return error;
  }
  sqlite3_stmt* statement = nullptr;
  std::string verdict;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    // The text belongs to the statement, so it is copied before the finalize.
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  } else {
    verdict = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return verdict;
}

}  // namespace sv::test
