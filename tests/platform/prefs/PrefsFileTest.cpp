// Store files the game cannot use: each is reported once, kept under another name, and the game goes on.

#include <gtest/gtest.h>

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
    if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) found.push_back(entry.path());
  }
  return found;
}

std::string Junk(size_t size) {
  std::string bytes(size, '\0');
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

TEST(PrefsFile, UnusableFileIsLoggedOnceMovedAsideAndReplaced) {
  const std::vector<BadFile> cases = {
      {"garbage bytes", [](const test::TempFolder& f) { test::WriteBytes(f.StoreFile(), Junk(8192)); }},
      {"a text file", [](const test::TempFolder& f) { test::WriteBytes(f.StoreFile(), "not a database\n"); }},
      {"a damaged page",
       [](const test::TempFolder& f) {
         MakeStore(f.Path());
         std::string bytes = test::ReadBytes(f.StoreFile());
         ASSERT_GT(bytes.size(), 3 * 4096u);
         bytes.replace(4096, 4096, Junk(4096));
         test::WriteBytes(f.StoreFile(), bytes);
       }},
      {"a truncated file",
       [](const test::TempFolder& f) {
         MakeStore(f.Path());
         std::string bytes = test::ReadBytes(f.StoreFile());
         test::WriteBytes(f.StoreFile(), bytes.substr(0, bytes.size() / 2));
       }},
      {"a table of our name with another layout",
       [](const test::TempFolder& f) {
         test::ExecSql(f.StoreFile(), "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x');");
       }},
      {"a key column that is not unique",
       [](const test::TempFolder& f) {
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
      EXPECT_EQ(log.Count("moved it aside"), 1);
      EXPECT_FALSE(store->HasKey("key0"));
      EXPECT_FALSE(store->LastOperationFailed());
      store->SetString("after", "saved");
    }
    const std::vector<fs::path> moved = MovedAside(folder.Path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(test::ReadBytes(moved[0]) == original) << "the bad file must be kept as it was";

    LogCapture log;
    auto reopened = PrefsStore::Open(folder.Path());
    EXPECT_EQ(log.Count("prefs:"), 0);
    EXPECT_EQ(reopened->GetString("after"), "saved");
  }
}

TEST(PrefsFile, AFolderWhereTheFileShouldBeIsMovedAside) {
  test::TempFolder folder;
  fs::create_directory(folder.StoreFile());
  test::WriteBytes(folder.StoreFile() / "inside", "kept");
  LogCapture log;
  auto store = PrefsStore::Open(folder.Path());
  EXPECT_EQ(log.Count("prefs:"), 1);
  store->SetInt("works", 1);
  EXPECT_TRUE(store->Flush());
  const std::vector<fs::path> moved = MovedAside(folder.Path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(test::ReadBytes(moved[0] / "inside"), "kept");
}

TEST(PrefsFile, RepeatedFailuresNeverOverwriteAnEarlierCopy) {
  test::TempFolder folder;
  for (int i = 0; i < 3; ++i) {
    test::WriteBytes(folder.StoreFile(), "bad file " + std::to_string(i));
    PrefsStore::Open(folder.Path());
  }
  std::vector<std::string> kept;
  for (const fs::path& path : MovedAside(folder.Path())) kept.push_back(test::ReadBytes(path));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"bad file 0", "bad file 1", "bad file 2"}));
}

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
  test::ExecSql(folder.StoreFile(),
                "INSERT INTO prefs(key, kind, value) VALUES"
                "('unknown kind', 7, 1), ('int as text', 1, 'seven'), ('int too wide', 1, 1099511627776),"
                "('float bits negative', 2, -1), ('text as number', 0, 3), ('float as real', 2, 1.5);");
  LogCapture log;
  auto store = PrefsStore::Open(folder.Path());
  EXPECT_EQ(log.Count("prefs:"), 1);
  EXPECT_EQ(log.Count("ignored 6 unreadable entries"), 1);
  EXPECT_EQ(store->GetInt("good int"), 5);
  EXPECT_EQ(store->GetString("good text"), "fine");
  EXPECT_FALSE(store->HasKey("unknown kind"));
  EXPECT_FALSE(store->HasKey("float as real"));
}

TEST(PrefsFile, UnusableDataFolderRunsInMemory) {
  test::TempFolder folder;
  const fs::path notAFolder = folder.Path() / "data";
  test::WriteBytes(notAFolder, "a file, not a folder");
  LogCapture log;
  auto store = PrefsStore::Open(notAFolder);
  EXPECT_EQ(log.Count("prefs:"), 1);
  EXPECT_TRUE(store->LastOperationFailed());
  store->SetFloat("CameraAngle", 30.0f);
  EXPECT_EQ(store->GetFloat("CameraAngle"), 30.0f);
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(test::ReadBytes(notAFolder), "a file, not a folder");
}

}  // namespace
}  // namespace sv
