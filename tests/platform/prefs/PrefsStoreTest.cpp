/*
 * Exercises a preference store through its typed setters and getters, often by writing in one
 * store, destroying it and opening another on the same folder to see what reached the file. Store
 * and ExpectHolds pick the call from the type held in an Entry, so one mixed list serves both the
 * file-backed and the in-memory test. Other tests hold SQLite's write lock from a second
 * connection, swap the current store, and change environment variables to steer the default
 * folder. The inner scopes carry meaning: a store writes its pending changes when destroyed, so
 * reopening has to come after the closing brace.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace sv {
namespace {

using Value = std::variant<std::string, int32_t, float>;

struct Entry {
  std::string key;
  Value value;
};

void Store(PrefsStore& store, const Entry& entry) {
  if (const auto* text = std::get_if<std::string>(&entry.value)) {
    store.SetString(entry.key, *text);
  } else if (const auto* number = std::get_if<int32_t>(&entry.value)) {
    store.SetInt(entry.key, *number);
  } else {
    // Reached once both get_if calls have returned null, which leaves float. A fourth type added
    // to Value would make std::get throw here.
    store.SetFloat(entry.key, std::get<float>(entry.value));
  }
}

// Reads the entry back with its own type; floats are compared bit for bit.
void ExpectHolds(const PrefsStore& store, const Entry& entry) {
  SCOPED_TRACE("key \"" + entry.key + "\"");
  // A failed ASSERT leaves this helper only; the caller's loop carries on with the next entry.
  ASSERT_TRUE(store.HasKey(entry.key));
  if (const auto* text = std::get_if<std::string>(&entry.value)) {
    // The fallbacks here and below ("default", 12345) differ from the values in MixedEntries, so a
    // lost value or a wrong type cannot pass for the stored one.
    EXPECT_EQ(store.GetString(entry.key, "default"), *text);
  } else if (const auto* number = std::get_if<int32_t>(&entry.value)) {
    EXPECT_EQ(store.GetInt(entry.key, 12345), *number);
  } else {
    // Comparing as floats would fail a NaN against itself and accept 0.0f for -0.0f; as bits those
    // two are 0x00000000 and 0x80000000.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(entry.key, 12345.0f)),
              std::bit_cast<uint32_t>(std::get<float>(entry.value)));
  }
}

// Keys must stay distinct, because the tests store the whole list before reading it back. The
// UTF-8 literal is split so that a hex escape does not swallow a following letter such as c or d,
// and the explicit lengths keep bytes that lie after an embedded nul.
std::vector<Entry> MixedEntries() {
  return {
      {"empty text", std::string()},
      {"plain", std::string("Joystick")},
      {"utf8 \xc3\xbc", std::string("\xc3\x9c"
                                    "n"
                                    "\xc3\xaf"
                                    "c"
                                    "\xc3\xb6"
                                    "d"
                                    "\xc3\xa9"
                                    " \xf0\x9f\x9a\x91")},
      {"with nul", std::string("a\0b\0", 4)},
      {"not utf8", std::string("\xff\xfe\x80 raw", 7)},
      {"sql", std::string("'; DROP TABLE prefs; --")},
      {"large", std::string(200000, 'Q')},
      {"", std::string("the empty key")},
      {"int min", std::numeric_limits<int32_t>::min()},
      {"int max", std::numeric_limits<int32_t>::max()},
      {"int minus one", int32_t{-1}},
      {"int zero", int32_t{0}},
      {"37.5", 37.5f},
      {"-37.5", -37.5f},
      {"1e-7", 1e-7f},
      {"-1e-7", -1e-7f},
      {"minus zero", -0.0f},
      {"smallest denormal", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"nan with payload", std::bit_cast<float>(uint32_t{0x7fc12345})},
      {"negative signalling nan", std::bit_cast<float>(uint32_t{0xff800001})},
  };
}

TEST(PrefsStore, EveryKindOfValueReadsBackFromMemoryAndAfterReopening) {
  test::TempFolder folder;
  const std::vector<Entry> entries = MixedEntries();
  {
    auto store = PrefsStore::Open(folder.Path());
    for (const Entry& entry : entries) Store(*store, entry);
    // A second loop, not a check after each Store, so that one key overwriting another would show.
    for (const Entry& entry : entries) ExpectHolds(*store, entry);
  }  // closing writes what is pending
  auto reopened = PrefsStore::Open(folder.Path());
  for (const Entry& entry : entries) ExpectHolds(*reopened, entry);
  EXPECT_EQ(test::IntegrityCheck(folder.StoreFile()), "ok");
}

TEST(PrefsStore, InMemoryStoreKeepsValuesButWritesNoFile) {
  auto store = PrefsStore::InMemory();
  const std::vector<Entry> entries = MixedEntries();
  for (const Entry& entry : entries) Store(*store, entry);
  for (const Entry& entry : entries) ExpectHolds(*store, entry);
  // With no file to write, a flush still has to count as a success.
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->LastOperationFailed());
}

TEST(PrefsStore, ReadingWithTheWrongTypeGivesTheDefault) {
  test::TempFolder folder;
  {
    auto store = PrefsStore::Open(folder.Path());
    // The three values would convert into one another easily, so getting the default back below
    // shows that no conversion takes place.
    store->SetString("text", "12");
    store->SetInt("int", 12);
    store->SetFloat("float", 12.0f);
  }
  auto store = PrefsStore::Open(folder.Path());
  EXPECT_EQ(store->GetInt("text", -4), -4);
  EXPECT_EQ(store->GetFloat("text", -4.5f), -4.5f);
  EXPECT_EQ(store->GetString("int", "fallback"), "fallback");
  EXPECT_EQ(store->GetFloat("int", -4.5f), -4.5f);
  EXPECT_EQ(store->GetString("float", "fallback"), "fallback");
  EXPECT_EQ(store->GetInt("float", -4), -4);
  EXPECT_EQ(store->GetInt("missing", 77), 77);
  // Without an explicit fallback, the getters give an empty string and zero.
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetFloat("missing"), 0.0f);
  EXPECT_FALSE(store->HasKey("missing"));
}

TEST(PrefsStore, SettingAnotherTypeReplacesTheValue) {
  test::TempFolder folder;
  {
    auto store = PrefsStore::Open(folder.Path());
    store->SetString("key", "text");
    // Puts the string in the file first, so SetInt has to replace a saved value and not merely an
    // unsaved one.
    ASSERT_TRUE(store->Flush());
    store->SetInt("key", 3);
    EXPECT_EQ(store->GetString("key", "none"), "none");
  }
  auto store = PrefsStore::Open(folder.Path());
  EXPECT_EQ(store->GetInt("key"), 3);
  EXPECT_EQ(store->GetString("key", "none"), "none");
}

TEST(PrefsStore, DeletionsReachTheFile) {
  test::TempFolder folder;
  {
    auto store = PrefsStore::Open(folder.Path());
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    // Saves all three keys, so that deleting "b" has to remove something from the file.
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("b");
    // Deleting an absent key must be harmless; "a" and "c" are checked after reopening.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("b"));
  }
  {
    auto store = PrefsStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
    // A wipe and new keys in the same batch: only what came after the wipe survives.
    store->SetInt("before wipe", 4);
    // The wipe has to cover both kinds of key: "a" and "c" came from the file, "before wipe" was
    // set in this session.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    store->SetInt("after wipe", 5);
  }
  auto store = PrefsStore::Open(folder.Path());
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_FALSE(store->HasKey("before wipe"));
  EXPECT_EQ(store->GetInt("after wipe"), 5);
}

TEST(PrefsStore, FlushWritesAtOnce) {
  test::TempFolder folder;
  auto store = PrefsStore::Open(folder.Path());
  store->SetString("SavedData_Settings", "record");
  ASSERT_TRUE(store->Flush());
  // A second connection sees the file as another run of the game would.
  auto other = PrefsStore::Open(folder.Path());
  // The first store is still alive, so the value cannot have come from the write its destructor
  // makes.
  EXPECT_EQ(other->GetString("SavedData_Settings"), "record");
}

TEST(PrefsStore, ChangesReachTheFileWithinASecondWithoutFlush) {
  test::TempFolder folder;
  auto store = PrefsStore::Open(folder.Path());
  // Taken before the change, so the measured second includes the call to SetFloat.
  const auto start = std::chrono::steady_clock::now();
  store->SetFloat("DriveDistance", 12.25f);
  bool seen = false;
  while (!seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asking the original store would prove nothing, as it answers from memory. A new one is
    // opened on each pass; until the value lands it gives 0.0f, and 12.25 has an exact float form,
    // so == is reliable.
    seen = PrefsStore::Open(folder.Path())->GetFloat("DriveDistance") == 12.25f;
  }
  EXPECT_TRUE(seen);
}

// Holds the file's write lock the way a second copy of the game in the middle of a save would.
class WriteLock {
 public:
  explicit WriteLock(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would put that off until the first
    // write, leaving the store free to save.
    EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() { Release(); }
  void Release() {
    // Makes a second call do nothing: the test releases early and the destructor calls this again.
    if (!db) return;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
  }

 private:
  sqlite3* db = nullptr;
};

TEST(PrefsStore, FailedWritesAreReportedAndKeptUntilTheyLand) {
  test::TempFolder folder;
  auto store = PrefsStore::Open(folder.Path());
  store->SetInt("kept", 1);
  store->SetInt("wiped", 1);
  ASSERT_TRUE(store->Flush());

  // Starts after the successful flush, so the captured lines belong to the blocked phase.
  LogCapture log;
  WriteLock lock(folder.StoreFile());
  // The wipe stays pending with the sets that follow it, and their order must survive the retries:
  // "wiped" ends up gone while "kept", set again afterwards, ends up as 2.
  store->DeleteAll();
  store->SetInt("kept", 2);
  store->SetInt("first", 3);
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->LastOperationFailed());
  EXPECT_TRUE(log.Contains("prefs: saving to")) << "no log line for the failed write";
  // Changes a value that already failed to save once; the file must finally hold 4, not 3.
  store->SetInt("first", 4);
  store->SetString("second", "later");
  EXPECT_FALSE(store->Flush());
  // Reads come from memory and are unaffected.
  EXPECT_EQ(store->GetInt("first"), 4);

  lock.Release();
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->LastOperationFailed());
  auto other = PrefsStore::Open(folder.Path());
  EXPECT_EQ(other->GetInt("kept"), 2);
  EXPECT_EQ(other->GetInt("first"), 4);
  EXPECT_EQ(other->GetString("second"), "later");
  EXPECT_FALSE(other->HasKey("wiped"));
}

TEST(PrefsStore, CurrentIsABuiltInMemoryStoreUntilOneIsInstalled) {
  // Taken before anything is installed, so later address comparisons can tell whether Current()
  // has come back to this same object.
  PrefsStore& builtIn = PrefsStore::Current();
  builtIn.SetInt("prefs test key", 8);
  auto outer = PrefsStore::InMemory();
  auto inner = PrefsStore::InMemory();
  {
    PrefsStore::ScopedCurrent useOuter(*outer);
    EXPECT_EQ(&PrefsStore::Current(), outer.get());
    {
      PrefsStore::ScopedCurrent useInner(*inner);
      EXPECT_EQ(&PrefsStore::Current(), inner.get());
    }
    // Leaving the inner scope restores the store that was current before it, not the built-in one.
    EXPECT_EQ(&PrefsStore::Current(), outer.get());
    EXPECT_FALSE(PrefsStore::Current().HasKey("prefs test key"));
  }
  EXPECT_EQ(&PrefsStore::Current(), &builtIn);
  EXPECT_EQ(PrefsStore::Current().GetInt("prefs test key"), 8);

  PrefsStore::SetCurrent(inner.get());
  EXPECT_EQ(&PrefsStore::Current(), inner.get());
  // Null uninstalls the store and brings the built-in one back.
  PrefsStore::SetCurrent(nullptr);
  EXPECT_EQ(&PrefsStore::Current(), &builtIn);
  // The built-in store is not owned by this test, so the key is removed by hand.
  builtIn.DeleteKey("prefs test key");
}

TEST(PrefsStore, DestroyingTheCurrentStoreFallsBackToTheBuiltInOne) {
  PrefsStore& builtIn = PrefsStore::Current();
  auto store = PrefsStore::InMemory();
  PrefsStore::SetCurrent(store.get());
  // Destroys the store while it is still installed; Current() must not go on referring to freed
  // memory.
  store.reset();
  EXPECT_EQ(&PrefsStore::Current(), &builtIn);
}

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
    // Copied into a string before Assign runs, since setenv or unsetenv may invalidate the pointer
    // from getenv. A variable that was unset leaves previous empty, and the destructor then unsets
    // it again instead of setting it to "".
    if (const char* old = std::getenv(name)) previous = old;
    Assign(value);
  }
  ~ScopedEnv() { Assign(previous); }

 private:
  void Assign(const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Only the pointer is kept, so the name must outlive the guard; the callers pass string
  // literals.
  const char* name;
  std::optional<std::string> previous;
};

TEST(PrefsDataDirectory, DefaultFollowsXdgDataHomeElseHome) {
  test::TempFolder folder;
  const std::filesystem::path xdg = folder.Path() / "xdg";
  const std::filesystem::path home = folder.Path() / "home";
  const std::filesystem::path underHome = home / ".local" / "share" / "sirenvale";
  struct Case {
    const char* name;
    // No value means the variable is unset, which differs from set but empty; both must lead to
    // the folder under HOME.
    std::optional<std::string> xdgValue;
    std::filesystem::path expected;
  };
  const std::vector<Case> cases = {
      {"absolute XDG_DATA_HOME", xdg.string(), xdg / "sirenvale"},
      {"unset XDG_DATA_HOME", std::nullopt, underHome},
      {"empty XDG_DATA_HOME", std::string(), underHome},
      {"relative XDG_DATA_HOME is ignored", std::string("relative/data"), underHome},
  };
  ScopedEnv homeEnv("HOME", home.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt for each case, whereas HOME stays replaced for the whole test.
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
    EXPECT_EQ(DefaultDataDirectory(), c.expected);
    // The call must also create the folder, parents included. Three cases share the folder under
    // HOME, so the first of them is the one that shows its creation.
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
  // Ignoring a relative value includes not creating it under the working directory.
  EXPECT_FALSE(std::filesystem::exists("relative/data"));
}

}  // namespace
}  // namespace sv
