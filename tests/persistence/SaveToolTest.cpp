// Runs the built sirenvale-save as a separate process, as a player or maintainer would.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "persistence/GoldenStoredText.h"
#include "persistence/SaveDataManager.h"
#include "platform/content/ContentValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

/// The members of a JSON object printed by the tool, each as text ("true", "0.1", "Infinity"); numbers
/// compare by value, so 50 and 50.0 are the same. `inside` names an object member to look into.
std::map<std::string, std::string> Members(const std::string& json, const std::string& inside = "") {
  // ReadContent returns an error text, empty on success. A parse error is recorded as a test
  // failure, but the map is still returned, so a caller using at() on an absent key gets an
  // exception.
  std::map<std::string, std::string> members;
  const std::string error = ReadContent(json, "output", [&](const ContentValue& root) {
    const ContentValue object = inside.empty() ? root : root[inside];
    for (const std::string& key : object.Keys()) {
      const ContentValue v = object[key];
      std::ostringstream text;
      // The stream prints numbers with six significant digits, so 50 and 50.0 both give "50". A
      // value that is neither boolean nor number is read as a string, which is how Infinity
      // arrives.
      if (v.IsBool())
        text << (v.Bool() ? "true" : "false");
      else if (v.IsNumber())
        text << v.Number(-1e300, 1e300);
      else
        text << v.String();
      members[key] = text.str();
    }
  });
  EXPECT_EQ(error, "") << json;
  return members;
}

// What one run of the tool left behind. A status of -1 means that no exit code was available,
// which matches neither 0 nor 1, the codes the tests expect.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class SaveToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id too: other checkouts on the machine run these tests in the same temporary folder.
    dir = fs::path(::testing::TempDir()) /
          ("sv-savetool-" + std::to_string(getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Reads in binary so that raw record bytes and the database file come back unaltered. A file
  // that cannot be opened gives an empty string.
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs the tool through the shell with its three streams redirected to files in dir, waits for
  // it, then reads the results back. The file paths are quoted here, but args goes to the shell as
  // it is, so callers must quote paths themselves. Each run overwrites the files of the previous
  // one.
  Outcome Run(const std::string& args, const std::string& input = "") {
    const fs::path in = dir / "in", out = dir / "out", err = dir / "err";
    // The temporary stream closes at the end of this statement, so the input is written before the
    // tool starts.
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = std::string("'") + SV_SAVETOOL_PATH + "' " + args + " < '" + in.string() +
                                "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = Slurp(out);
    o.err = Slurp(err);
    return o;
  }

  fs::path dir;
};

TEST_F(SaveToolTest, DecodesTheStoredTextOfTheDefaultRecords) {
  // Decoding has to accept the trailing newline given here; the analytics call below goes without
  // one.
  const Outcome settings =
      Run("decode --record settings", std::string(test::kDefaultSettingsStoredText) + "\n");
  ASSERT_EQ(settings.status, 0) << settings.err;
  EXPECT_EQ(Members(settings.out),
            Members(R"({"SoundEnabled": true, "MusicEnabled": true, "HeartrateSoundEnabled": true,
                        "ControlMethod": 0, "IsRightHanded": true, "RotationSensitivity": 50})"));
  // Fields appear in stored order.
  EXPECT_LT(settings.out.find("HeartrateSoundEnabled"), settings.out.find("ControlMethod"));

  const Outcome analytics = Run("decode --record analytics", test::kDefaultAnalyticsStoredText);
  ASSERT_EQ(analytics.status, 0) << analytics.err;
  const auto json = Members(analytics.out);
  EXPECT_EQ(json.size(), 19u);
  EXPECT_EQ(json.at("TotalLevelsUnlocked"), "1");
  EXPECT_EQ(json.at("MissionsCompletedInRow"), "0");
}

TEST_F(SaveToolTest, EncodeThenDecodeRoundTripsThroughEveryLayer) {
  const std::string settings =
      R"({"SoundEnabled":false,"MusicEnabled":true,"HeartrateSoundEnabled":false,"ControlMethod":1,)"
      R"("IsRightHanded":false,"RotationSensitivity":37.5})";
  // The counters include both 32-bit limits. Infinity is a string since JSON has no number for it,
  // and 3e38 lies just under the largest float, about 3.4e38.
  const std::string analytics =
      R"({"TotalPlays":-3,"TotalPlayTime":0.1,"TotalLaunches":-2147483648,"TotalCompleted":2147483647,)"
      R"("TotalFailed":-1,"TotalSkipped":2,"TotalRetries":3,"LastSelectedVehicleID":1,"TotalLevelsUnlocked":4,)"
      R"("TotalJobsCompleted":5,"TotalJobsFailed":-6,"MileageVehicle0":1.5,"MileageVehicle1":-2.25,)"
      R"("MileageVehicle2":"Infinity","MileageVehicle3":3e38,"HasSeenIntroTutorial":true,)"
      R"("HasSelectedControls":true,"PreviousMissionCompleted":false,"MissionsCompletedInRow":-7})";
  // The encoded output is fed back exactly as printed, so decode must accept whatever encode adds
  // around the data, in text and in raw bytes alike.
  for (const char* format : {"stored", "base64", "nrbf"}) {
    for (const auto& [record, json] : {std::pair{"settings", settings}, std::pair{"analytics", analytics}}) {
      const std::string flags = std::string("--record ") + record + " --format " + format;
      const Outcome encoded = Run("encode " + flags, json);
      ASSERT_EQ(encoded.status, 0) << flags << ": " << encoded.err;
      const Outcome decoded = Run("decode " + flags, encoded.out);
      ASSERT_EQ(decoded.status, 0) << flags << ": " << decoded.err;
      EXPECT_EQ(Members(decoded.out), Members(json)) << flags;
    }
  }
  // The default format is the stored text the game keeps.
  EXPECT_EQ(Run("encode --record settings", "{}").out, std::string(test::kDefaultSettingsStoredText) + "\n");
}

TEST_F(SaveToolTest, BadInputExitsNonZeroWithOneLineSayingWhy) {
  struct Case {
    const char* args;
    // A std::string because one case holds zero bytes; that case also passes its length of 5, or
    // the text would end at the first zero.
    std::string input;
    const char* reason;
  };
  const std::string truncated = std::string(test::kDefaultSettingsStoredText).substr(0, 300);
  // The decode cases fail at different depths: no text, a text cut at 300 characters, a readable
  // record of the other class, a '!' after valid Base64, and bytes that end inside the header. On
  // the encode side, 2147483648 is one above the largest 32-bit integer.
  const Case cases[] = {
      {"decode --record settings", "", "empty input"},
      {"decode --record settings", truncated, "not a stored record"},
      {"decode --record settings", test::kDefaultAnalyticsStoredText, "not a 'SettingsStore'"},
      {"decode --record settings --format base64", "Zm9v!", "not Base64"},
      {"decode --record analytics --format nrbf", std::string("\0\1\0\0\0", 5), "cannot read the record"},
      {"encode --record settings", "{\"SoundEnabled\": ", "not valid JSON"},
      {"encode --record settings", "[1]", "not an object"},
      {"encode --record settings", R"({"Volume": 3})", "'Volume' is not a field of SettingsStore"},
      {"encode --record settings", R"({"SoundEnabled": 1})", "'SoundEnabled' must be true or false"},
      {"encode --record analytics", R"({"TotalPlays": 2147483648})", "'TotalPlays' must be a 32-bit integer"},
      {"encode --record analytics", R"({"TotalPlays": 1.5})", "'TotalPlays' must be a 32-bit integer"},
      {"encode --record settings --format hex", "{}", "--format"},
      {"frobnicate", "", "subcommand"},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.args, c.input);
    EXPECT_EQ(o.status, 1) << c.args;
    // Standard output must stay empty on failure, so that a script cannot take part of a record
    // for a whole one.
    EXPECT_TRUE(o.out.empty()) << c.args << ": " << o.out;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.args << ": " << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.args << ": " << o.err;
  }
}

TEST_F(SaveToolTest, ShowsAndResetsTheRecordsOfAGameStore) {
  // A subfolder, because Run puts its in, out and err files in dir itself.
  const fs::path data = dir / "data";
  // Nothing saved yet: show prints what the game would load, and creates nothing.
  const Outcome empty = Run("show --data-dir '" + data.string() + "'");
  ASSERT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(Members(empty.out, "SavedData_Analytics").at("TotalLevelsUnlocked"), "1");
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite3"));

  {  // The game saves some progress and the vehicles keep a number of their own.
    // The enclosing block closes the store before the tool opens the same folder from another
    // process.
    auto store = PrefsStore::Open(data);
    PrefsStore::ScopedCurrent current(*store);
    Scene scene;
    auto* m = scene.CreateGameObject("Save")->AddComponent<SaveDataManager>();
    scene.Frame(0.02f);
    m->PlayerAnalytics.TotalJobsCompleted = 17;
    m->PlayerSettings.RotationSensitivity = 12.5f;
    m->SaveData();
    store->SetFloat("DriveDistance", 3.0f);
  }
  const Outcome shown = Run("show --data-dir '" + data.string() + "'");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(Members(shown.out, "SavedData_Analytics").at("TotalJobsCompleted"), "17");
  EXPECT_EQ(Members(shown.out, "SavedData_Settings").at("RotationSensitivity"), "12.5");

  // Reset empties the whole store, the vehicles' own number included, and leaves both records
  // written with their defaults, the same result as DeleteSaveData in the game.
  const Outcome reset = Run("reset --data-dir '" + data.string() + "'");
  ASSERT_EQ(reset.status, 0) << reset.err;
  auto store = PrefsStore::Open(data);
  EXPECT_FALSE(store->HasKey("DriveDistance"));
  EXPECT_EQ(store->GetString("SavedData_Settings"), test::kDefaultSettingsStoredText);
  EXPECT_EQ(store->GetString("SavedData_Analytics"), test::kDefaultAnalyticsStoredText);
}

// Looking at a player's saves must never change them, even when the game itself would (a damaged
// store is moved aside by the game, never by the tool).
TEST_F(SaveToolTest, ShowLeavesTheStoreFolderExactlyAsItWas) {
  struct Case {
    const char* name;
    bool damaged;
  };
  // The case name is also the folder name, so the two cases share no files; its spaces are why the
  // path is quoted below.
  for (const Case c : {Case{"a healthy store", false}, Case{"a damaged store", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir / c.name;
    {
      // The store must be closed before its file is overwritten or read, or a late write could
      // change the file after the snapshot.
      auto store = PrefsStore::Open(data);
      store->SetFloat("DriveDistance", 3.0f);
    }
    if (c.damaged) std::ofstream(data / "prefs.sqlite3", std::ios::binary | std::ios::trunc) << "garbage";
    const std::string before = Slurp(data / "prefs.sqlite3");
    // The list of paths catches a file added beside the database or removed, which comparing the
    // database contents alone would miss.
    std::vector<fs::path> filesBefore;
    for (const auto& entry : fs::directory_iterator(data)) filesBefore.push_back(entry.path());

    const Outcome o = Run("show --data-dir '" + data.string() + "'");
    EXPECT_EQ(o.status, c.damaged ? 1 : 0) << o.err;
    if (c.damaged) {
      EXPECT_NE(o.err.find("cannot be read"), std::string::npos) << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
    std::vector<fs::path> filesAfter;
    for (const auto& entry : fs::directory_iterator(data)) filesAfter.push_back(entry.path());
    EXPECT_EQ(filesAfter, filesBefore);
    // Comparing inside EXPECT_TRUE keeps the binary file contents out of the failure message.
    EXPECT_TRUE(Slurp(data / "prefs.sqlite3") == before);
  }
}

}  // namespace
}  // namespace sv
