// Store files the game cannot use: each is reported once, a damaged one is kept under another name, and the
// game goes on.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> MovedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // A moved file may have its journal beside it under the same name plus "-wal". Leaving that
    // out gives one result for each damaged file.
    if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal")) found.push_back(entry.path());
  }
  return found;
}

std::string Junk(size_t size) {
  std::string bytes(size, '\0');
  // The fixed seed gives the same bytes on every run. The top byte of the state is used because
  // the low bits of such a generator repeat in short cycles.
  uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// A real store file with enough entries to span several pages.
void MakeStore(const fs::path& folder) {
  auto store = PrefsStore::Open(folder);
  for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

struct BadFile {
  const char* name;
  std::function<void(const test::TempFolder&)> make;
};

TEST(PrefsFile, DamagedFileIsLoggedOnceMovedAsideAndReplaced) {
  const std::vector<BadFile> cases = {
      {"garbage bytes", [](const test::TempFolder& f) { test::WriteBytes(f.StoreFile(), Junk(8192)); }},
      {"a text file", [](const test::TempFolder& f) { test::WriteBytes(f.StoreFile(), "not a database\n"); }},
      {"a damaged page",
       [](const test::TempFolder& f) {
         MakeStore(f.Path());
         std::string bytes = test::ReadBytes(f.StoreFile());
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // This overwrites bytes 4096 to 8191. The SQLite header at the start of the file stays
         // intact, so the damage shows only further in.
         bytes.replace(4096, 4096, Junk(4096));
         test::WriteBytes(f.StoreFile(), bytes);
       }},
      {"a truncated file",
       [](const test::TempFolder& f) {
         MakeStore(f.Path());
         std::string bytes = test::ReadBytes(f.StoreFile());
         test::WriteBytes(f.StoreFile(), bytes.substr(0, bytes.size() / 2));
       }},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    c.make(folder);
    // Read before the store opens, as that is when the file gets moved.
    const std::string original = test::ReadBytes(folder.StoreFile());
    {
      LogCapture log;
      auto store = PrefsStore::Open(folder.Path());
      EXPECT_EQ(log.Count("prefs:"), 1);
      EXPECT_EQ(log.Count("moved it aside"), 1);
      EXPECT_FALSE(store->HasKey("key0"));
      // Once the bad file has been replaced, the store counts as working: it can save, and there
      // is nothing to tell the player.
      EXPECT_FALSE(store->LastOperationFailed());
      EXPECT_TRUE(store->CanSave());
      EXPECT_FALSE(store->TakeCannotSaveNotice());
      // There is no Flush here, so the value has to reach the new file when the store goes out of
      // scope.
      store->SetString("after", "saved");
    }
    const std::vector<fs::path> moved = MovedAside(folder.Path());
    ASSERT_EQ(moved.size(), 1u);
    // With == inside EXPECT_TRUE, a failure does not print the raw bytes of both files.
    EXPECT_TRUE(test::ReadBytes(moved[0]) == original) << "the bad file must be kept as it was";

    LogCapture log;
    auto reopened = PrefsStore::Open(folder.Path());
    EXPECT_EQ(log.Count("prefs:"), 0);
    EXPECT_EQ(reopened->GetString("after"), "saved");
  }
}

// Sound files that are not this game's store may belong to another program or a later version of the
// game: nothing of them is read, and nothing is written over them.
TEST(PrefsFile, AFileThatIsNotOurStoreIsLeftAsItIs) {
  const std::vector<BadFile> cases = {
      {"a table of our name with another layout",
       [](const test::TempFolder& f) {
         test::ExecSql(f.StoreFile(), "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x');");
       }},
      {"a key column that is not unique",
       [](const test::TempFolder& f) {
         // The column names match the store's own, so a check of names alone would accept this
         // table.
         test::ExecSql(f.StoreFile(), "CREATE TABLE prefs(key TEXT, kind INTEGER, value);");
       }},
      {"another program's tables",
       [](const test::TempFolder& f) {
         test::ExecSql(f.StoreFile(), "CREATE TABLE scores(name TEXT, points INTEGER);");
       }},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    c.make(folder);
    const std::string original = test::ReadBytes(folder.StoreFile());
    {
      LogCapture log;
      auto store = PrefsStore::Open(folder.Path());
      EXPECT_EQ(log.Count("prefs:"), 1);
      EXPECT_EQ(log.Count("not a preferences store of this game"), 1);
      EXPECT_FALSE(store->CanSave());
      // Taking the notice also clears it, so the second call returns false.
      EXPECT_TRUE(store->TakeCannotSaveNotice());
      EXPECT_FALSE(store->TakeCannotSaveNotice()) << "the player is told once";
      store->SetString("after", "in memory");
      EXPECT_EQ(store->GetString("after"), "in memory");
      // Flush succeeds although nothing can reach the disk. Its result alone does not show that
      // values are saved; CanSave tells that.
      EXPECT_TRUE(store->Flush());
    }
    EXPECT_TRUE(MovedAside(folder.Path()).empty());
    // Compared after the store has closed, so a write on closing would show up too.
    EXPECT_TRUE(test::ReadBytes(folder.StoreFile()) == original);
  }
}

TEST(PrefsFile, AFolderWhereTheFileShouldBeIsLeftAsItIs) {
  test::TempFolder folder;
  fs::create_directory(folder.StoreFile());
  // The file inside shows that the folder's contents are left alone as well.
  test::WriteBytes(folder.StoreFile() / "inside", "kept");
  LogCapture log;
  auto store = PrefsStore::Open(folder.Path());
  EXPECT_EQ(log.Count("prefs:"), 1);
  EXPECT_FALSE(store->CanSave());
  store->SetInt("plays on", 1);
  EXPECT_EQ(store->GetInt("plays on"), 1);
  EXPECT_TRUE(MovedAside(folder.Path()).empty());
  EXPECT_EQ(test::ReadBytes(folder.StoreFile() / "inside"), "kept");
}

// A run killed with a change still in the journal, and a torn index: the copy moved aside keeps the
// journal's change and opens in SQLite on its own, as whoever tries to recover it will open it.
TEST(PrefsFile, AMovedAsideCopyOpensWithTheChangesOfItsJournal) {
  test::TempFolder crashed;
  MakeStore(crashed.Path());
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(crashed.StoreFile().c_str(), &writer), SQLITE_OK);
  // With automatic checkpoints off, SQLite leaves the new row in the -wal file instead of copying
  // it into the main file.
  ASSERT_EQ(sqlite3_exec(writer,
                         "PRAGMA wal_autocheckpoint=0;"
                         "INSERT INTO prefs(key, kind, value) VALUES('late', 0, 'only in the journal')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The files as the killed run left them, with the connection still open.
  test::TempFolder folder;
  // Copying must come before sqlite3_close: when the last connection closes, SQLite normally moves
  // the journal into the main file and deletes it.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::copy_file(crashed.StoreFile().string() + suffix, folder.StoreFile().string() + suffix);
  }
  sqlite3_close(writer);
  // The -shm file is only an index of the journal, which SQLite can rebuild, so the copy moved
  // aside is expected to go without it.
  fs::resize_file(folder.StoreFile().string() + "-shm", 100);
  std::string bytes = test::ReadBytes(folder.StoreFile());
  // Integer division turns the text's offset into a page number counted from 0: an offset of 20000
  // gives page 4, which starts at byte 16384.
  const size_t page = bytes.find("key100") / 4096;
  ASSERT_GE(page, 2u) << "the damage must miss the header and the root";
  bytes.replace(page * 4096, 4096, Junk(4096));
  test::WriteBytes(folder.StoreFile(), bytes);

  LogCapture log;
  // The returned store is dropped at once, so it is closed before the files are looked at.
  PrefsStore::Open(folder.Path());
  EXPECT_EQ(log.Count("moved it aside"), 1);
  const std::vector<fs::path> moved = MovedAside(folder.Path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(fs::exists(moved[0].string() + "-wal"));
  EXPECT_FALSE(fs::exists(moved[0].string() + "-shm"));

  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error, not a new empty database.
  ASSERT_EQ(sqlite3_open_v2(moved[0].c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'late'", -1, &query, nullptr),
            SQLITE_OK);
  // The row existed only in the journal. SQLite looks for that under the database's name plus
  // "-wal", so finding the row shows both files were renamed alike.
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW) << sqlite3_errmsg(db);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), "only in the journal");
  sqlite3_finalize(query);
  sqlite3_close(db);
}

TEST(PrefsFile, RepeatedFailuresNeverOverwriteAnEarlierCopy) {
  test::TempFolder folder;
  for (int i = 0; i < 3; ++i) {
    // Each round puts a new bad file at the same path, so the copies need different names even
    // when made moments apart.
    test::WriteBytes(folder.StoreFile(), "bad file " + std::to_string(i));
    PrefsStore::Open(folder.Path());
  }
  std::vector<std::string> kept;
  for (const fs::path& path : MovedAside(folder.Path())) kept.push_back(test::ReadBytes(path));
  // Directory iteration has no fixed order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"bad file 0", "bad file 1", "bad file 2"}));
}

// SQLite treats a file of zero bytes as an empty database, so it counts as neither damaged nor
// foreign: values are saved into it and nothing is logged.
TEST(PrefsFile, AnEmptyFileIsANewStore) {
  test::TempFolder folder;
  test::WriteBytes(folder.StoreFile(), "");
  LogCapture log;
  {
    auto store = PrefsStore::Open(folder.Path());
    store->SetInt("DriveTime", 60);
  }
  EXPECT_EQ(PrefsStore::Open(folder.Path())->GetInt("DriveTime"), 60);
  EXPECT_EQ(log.Count("prefs:"), 0);
  EXPECT_TRUE(MovedAside(folder.Path()).empty());
}

TEST(PrefsFile, UnreadableEntriesAreSkippedWithOneLine) {
  test::TempFolder folder;
  {
    auto store = PrefsStore::Open(folder.Path());
    store->SetInt("good int", 5);
    store->SetString("good text", "fine");
  }
  // Each row breaks the match between kind and value: 0 goes with text, 1 with an integer of 32
  // bits, 2 with a float held as integer bits. 1099511627776 is 2 to the power 40, too wide for
  // kind 1, and 1.5 is a real number where bits are expected.
  test::ExecSql(folder.StoreFile(),
                "INSERT INTO prefs(key, kind, value) VALUES"
                "('unknown kind', 7, 1), ('int as text', 1, 'seven'), ('int too wide', 1, 1099511627776),"
                "('float bits negative', 2, -1), ('text as number', 0, 3), ('float as real', 2, 1.5);");
  LogCapture log;
  auto store = PrefsStore::Open(folder.Path());
  EXPECT_EQ(log.Count("prefs:"), 1);
  // The six bad rows share one log line, and the good entries beside them still load.
  EXPECT_EQ(log.Count("ignored 6 unreadable entries"), 1);
  EXPECT_EQ(store->GetInt("good int"), 5);
  EXPECT_EQ(store->GetString("good text"), "fine");
  EXPECT_FALSE(store->HasKey("unknown kind"));
  EXPECT_FALSE(store->HasKey("float as real"));
}

TEST(PrefsFile, UnusableDataFolderRunsInMemory) {
  test::TempFolder folder;
  // A plain file stands where the data folder should be, so no store file can be made under it.
  // Unlike with a foreign store file, the failed operation is reported too, while values still
  // work in memory.
  const fs::path notAFolder = folder.Path() / "data";
  test::WriteBytes(notAFolder, "a file, not a folder");
  LogCapture log;
  auto store = PrefsStore::Open(notAFolder);
  EXPECT_EQ(log.Count("prefs:"), 1);
  EXPECT_TRUE(store->LastOperationFailed());
  EXPECT_FALSE(store->CanSave());
  EXPECT_TRUE(store->TakeCannotSaveNotice());
  store->SetFloat("CameraAngle", 30.0f);
  EXPECT_EQ(store->GetFloat("CameraAngle"), 30.0f);
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(test::ReadBytes(notAFolder), "a file, not a folder");
}

}  // namespace
}  // namespace sv
