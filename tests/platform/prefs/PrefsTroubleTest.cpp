// Trouble that is not damage: a read-only file or folder, a file the game may not read, a full disk, no
// memory. The player's file must come out of each exactly as it went in; what can be read is played on,
// the game is told once that progress is not being kept, and writes land once the trouble is over.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

bool AnythingMovedAside(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  }
  return false;
}

// A closed, healthy store holding some of the player's progress.
void MakeProgress(const fs::path& folder) {
  auto store = PrefsStore::Open(folder);
  store->SetFloat("DriveDistance", 12.5f);
  store->SetString("SavedData_Analytics", "seventeen jobs");
}

// Lets no file grow past `bytes`, the way a full disk refuses a write (the process ignores SIGXFSZ).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  sighandler_t previousHandler = SIG_DFL;
};

// SQLite's own allocator refuses anything past a little more than what is in use now.
class SqliteMemoryLimit {
 public:
  SqliteMemoryLimit() { sqlite3_hard_heap_limit64(sqlite3_memory_used() + 16 * 1024); }
  ~SqliteMemoryLimit() { sqlite3_hard_heap_limit64(0); }
};

// The trouble lasts as long as the guard `begin` returns.
using Guard = std::shared_ptr<void>;

Guard ChangeMode(const fs::path& path, mode_t during, mode_t after) {
  chmod(path.c_str(), during);
  return Guard(nullptr, [path, after](void*) { chmod(path.c_str(), after); });
}

struct Trouble {
  const char* name;
  bool readable;          // what the file holds can still be read
  bool onlyWhileOpening;  // over as soon as the store is open
  std::function<Guard(const test::TempFolder&)> begin;
};

TEST(PrefsTrouble, TheFileIsKeptAsItIsAndWhatCanBeReadIsPlayedOn) {
  const std::vector<Trouble> cases = {
      {"a read-only file", true, false,
       [](const test::TempFolder& f) { return ChangeMode(f.StoreFile(), 0444, 0644); }},
      {"a read-only folder", true, false,
       [](const test::TempFolder& f) { return ChangeMode(f.Path(), 0555, 0755); }},
      {"a full disk at open", true, false,
       [](const test::TempFolder&) -> Guard { return std::make_shared<FileSizeLimit>(0); }},
      {"a file the game may not read", false, false,
       [](const test::TempFolder& f) { return ChangeMode(f.StoreFile(), 0, 0644); }},
      {"no memory at open", false, true,
       [](const test::TempFolder&) -> Guard { return std::make_shared<SqliteMemoryLimit>(); }},
  };
  for (const Trouble& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    MakeProgress(folder.Path());
    const std::string original = test::ReadBytes(folder.StoreFile());
    test::WithoutRootOverrides asAPlayer;
    {
      LogCapture log;
      Guard trouble = c.begin(folder);
      auto store = PrefsStore::Open(folder.Path());
      if (c.onlyWhileOpening) trouble.reset();
      EXPECT_EQ(log.Count("prefs:"), 1) << "one line says what is wrong";
      EXPECT_FALSE(store->CanSave());
      EXPECT_TRUE(store->TakeCannotSaveNotice());
      EXPECT_FALSE(store->TakeCannotSaveNotice()) << "the player is told once";
      if (c.readable) {
        EXPECT_TRUE(store->IsReadOnly());
        EXPECT_FALSE(store->LastOperationFailed()) << "the records must load";
        EXPECT_EQ(store->GetFloat("DriveDistance"), 12.5f);
        EXPECT_EQ(store->GetString("SavedData_Analytics"), "seventeen jobs");
      } else {
        EXPECT_TRUE(store->LastOperationFailed());
        EXPECT_FALSE(store->HasKey("DriveDistance"));
      }
      store->SetInt("TotalPlayTime", 99);
      EXPECT_EQ(store->GetInt("TotalPlayTime"), 99);
      EXPECT_EQ(store->Flush(), !c.readable) << "a readable file is tried again and fails while in trouble";
      EXPECT_EQ(log.Count("prefs:"), 1) << "the failed retry was already reported";

      trouble.reset();
      EXPECT_TRUE(test::ReadBytes(folder.StoreFile()) == original);
      if (c.readable) {
        EXPECT_TRUE(store->Flush());
        EXPECT_TRUE(store->CanSave());
        EXPECT_FALSE(store->IsReadOnly());
        EXPECT_FALSE(store->TakeCannotSaveNotice());
      }
    }
    EXPECT_FALSE(AnythingMovedAside(folder.Path()));
    auto reopened = PrefsStore::Open(folder.Path());
    EXPECT_TRUE(reopened->CanSave());
    EXPECT_EQ(reopened->GetFloat("DriveDistance"), 12.5f);
    EXPECT_EQ(reopened->GetString("SavedData_Analytics"), "seventeen jobs");
    // A store that read nothing never writes, so its defaults cannot bury the player's progress.
    EXPECT_EQ(reopened->HasKey("TotalPlayTime"), c.readable);
  }
}

TEST(PrefsTrouble, ADiskThatFillsUpDuringPlayCostsNothingOnceItHasRoom) {
  test::TempFolder folder;
  MakeProgress(folder.Path());
  auto store = PrefsStore::Open(folder.Path());
  ASSERT_TRUE(store->CanSave());
  LogCapture log;
  {
    // Room for the journal's index, not for this much new data.
    FileSizeLimit full(64 * 1024);
    store->SetString("SavedData_Analytics", std::string(200 * 1024, 'p'));
    store->SetInt("TotalLaunches", 3);
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->CanSave());
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_TRUE(store->LastOperationFailed());
    EXPECT_TRUE(store->TakeCannotSaveNotice());
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->TakeCannotSaveNotice()) << "the player is told once";
    EXPECT_EQ(log.Count("prefs: saving to"), 1);
    EXPECT_EQ(store->GetInt("TotalLaunches"), 3) << "play goes on with the new values";
  }
  EXPECT_EQ(test::IntegrityCheck(folder.StoreFile()), "ok");
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(store->CanSave());
  EXPECT_EQ(log.Count("works again"), 1);
  store.reset();
  EXPECT_FALSE(AnythingMovedAside(folder.Path()));
  auto reopened = PrefsStore::Open(folder.Path());
  EXPECT_EQ(reopened->GetString("SavedData_Analytics").size(), 200 * 1024u);
  EXPECT_EQ(reopened->GetInt("TotalLaunches"), 3);
  EXPECT_EQ(reopened->GetFloat("DriveDistance"), 12.5f);
}

TEST(PrefsTrouble, AReadOnlyLookChangesNothingAndMovesNothing) {
  struct Case {
    const char* name;
    std::function<void(const test::TempFolder&)> make;
    bool readable;
  };
  const std::vector<Case> cases = {
      {"a healthy store", [](const test::TempFolder& f) { MakeProgress(f.Path()); }, true},
      {"a damaged store",
       [](const test::TempFolder& f) { test::WriteBytes(f.StoreFile(), "not a database"); }, false},
      {"no store yet", [](const test::TempFolder&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    c.make(folder);
    const bool existed = fs::exists(folder.StoreFile());
    const std::string original = existed ? test::ReadBytes(folder.StoreFile()) : "";
    {
      LogCapture log;
      auto store = PrefsStore::OpenReadOnly(folder.Path());
      EXPECT_EQ(log.Count("prefs:"), c.readable ? 0 : 1);
      EXPECT_EQ(store->LastOperationFailed(), !c.readable);
      EXPECT_TRUE(store->IsReadOnly());
      EXPECT_FALSE(store->CanSave());
      if (c.readable && existed) {
        EXPECT_EQ(store->GetFloat("DriveDistance"), 12.5f);
      }
      store->SetInt("TotalPlayTime", 5);
      EXPECT_TRUE(store->Flush());
    }
    EXPECT_FALSE(AnythingMovedAside(folder.Path()));
    EXPECT_EQ(fs::exists(folder.StoreFile()), existed);
    if (existed) {
      EXPECT_TRUE(test::ReadBytes(folder.StoreFile()) == original);
    }
  }
}

}  // namespace
}  // namespace sv
