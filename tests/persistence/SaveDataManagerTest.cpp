/*
 * Exercises the save manager against an in-memory preferences store and, in a second fixture, one
 * on disk. A test adds the manager to a scene and runs a frame, in which its Start loads both
 * records. The manager then serves them from public fields and writes them back on request, at the
 * end of a frame after most setter calls, or when it is disabled or destroyed with changes
 * pending. It finds its store through the current-store scope and is itself found through a static
 * slot, so a scene must end before its store does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "persistence/GoldenStoredText.h"
#include "persistence/RecordCodec.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/serialization/Base64.h"

namespace sv {
namespace {

using Types = SaveDataManager::SaveDataTypes;

// Reads the records in its own Start, as the vehicle manager does with the progress record.
class StartReader : public Behaviour {
 public:
  // No stored or default record used here holds -1 in these fields, so a Start that never ran is
  // told apart from one that ran before the load.
  int jobsSeenAtStart = -1;
  float sensitivitySeenAtStart = -1.0f;

 protected:
  void Start() override {
    jobsSeenAtStart = SaveDataManager::Instance->PlayerAnalytics.TotalJobsCompleted;
    sensitivitySeenAtStart = SaveDataManager::Instance->PlayerSettings.RotationSensitivity;
  }
};

class SaveDataManagerTest : public ::testing::Test {
 protected:
  // The member order matters: current refers to the store and is destroyed before it. The game
  // returned by Start is a local of the test and goes before both, so a manager that saves while
  // being destroyed still finds the store.
  std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent current{*store};

  // A scene with a manager whose Start (the load) has run.
  struct Running {
    Scene scene;
    SaveDataManager* manager = nullptr;
  };
  std::unique_ptr<Running> Start() {
    auto running = std::make_unique<Running>();
    running->manager = running->scene.CreateGameObject("Save")->AddComponent<SaveDataManager>();
    // The load happens in this frame, so whatever a test wants loaded must be in the store before
    // Start is called.
    running->scene.Frame(0.02f);
    return running;
  }
};

TEST_F(SaveDataManagerTest, FirstRunGivesTheDefaultRecordsAndWritesNothing) {
  auto game = Start();
  const SaveDataManager& m = *game->manager;
  EXPECT_EQ(SaveDataManager::Instance, game->manager);
  EXPECT_EQ(m.PlayerAnalytics.TotalLevelsUnlocked, 1);
  EXPECT_EQ(m.PlayerSettings.RotationSensitivity, 50.0f);
  EXPECT_TRUE(m.PlayerSettings.IsRightHanded);
  EXPECT_EQ(m.PlayerSettings.ControlMethod, ControlMethods::Joystick);
  EXPECT_EQ(m.PlayerSettings, SettingsStore{});
  EXPECT_EQ(m.PlayerAnalytics, AnalyticsStore{});
  EXPECT_FALSE(store->HasKey("SavedData_Settings"));
  EXPECT_FALSE(store->HasKey("SavedData_Analytics"));
}

TEST_F(SaveDataManagerTest, LoadsBeforeTheStartOfComponentsCreatedEarlier) {
  AnalyticsStore progress;
  progress.TotalJobsCompleted = 12;
  SettingsStore settings;
  settings.RotationSensitivity = 80.0f;
  {
    auto game = Start();
    game->manager->PlayerAnalytics = progress;
    game->manager->PlayerSettings = settings;
    game->manager->SaveData();
  }
  Scene scene;
  // The reader is created first, so plain creation order would run its Start before the manager's.
  // It must still see the stored 12 and 80, not the defaults 0 and 50, which requires the manager
  // to load ahead of it.
  auto* reader = scene.CreateGameObject("Vehicles")->AddComponent<StartReader>();
  scene.CreateGameObject("Save")->AddComponent<SaveDataManager>();
  scene.Frame(0.02f);
  EXPECT_EQ(reader->jobsSeenAtStart, 12);
  EXPECT_EQ(reader->sensitivitySeenAtStart, 80.0f);
}

TEST_F(SaveDataManagerTest, SavedRecordsComeBackFieldByField) {
  SettingsStore settings(true, false, ControlMethods::Tilt);
  settings.RotationSensitivity = 37.5f;
  settings.IsRightHanded = false;
  AnalyticsStore progress;
  progress.TotalPlays = -3;
  progress.TotalFailed = -2147483647 - 1;
  progress.MissionsCompletedInRow = -1;
  progress.MileageVehicle1 = 1.25f;
  progress.HasSelectedControls = true;
  {
    // This game ends with the block, so the second manager finds the slot free and has to get the
    // values from the store.
    auto game = Start();
    game->manager->PlayerSettings = settings;
    game->manager->PlayerAnalytics = progress;
    game->manager->SaveData();
  }
  auto game = Start();
  EXPECT_EQ(game->manager->PlayerSettings, settings);
  EXPECT_EQ(game->manager->PlayerAnalytics, progress);
}

TEST_F(SaveDataManagerTest, SaveSingleWritesOnlyTheRecordAsked) {
  auto game = Start();
  // Asking for the levels record is accepted but writes no key at all.
  game->manager->SaveSingle(Types::SavedData_Levels);
  EXPECT_FALSE(store->HasKey("SavedData_Levels"));
  EXPECT_FALSE(store->HasKey("SavedData_Settings"));
  EXPECT_FALSE(store->HasKey("SavedData_Analytics"));

  game->manager->SaveSingle(Types::SavedData_Settings);
  EXPECT_EQ(store->GetString("SavedData_Settings"), test::kDefaultSettingsStoredText);
  EXPECT_FALSE(store->HasKey("SavedData_Analytics"));

  game->manager->SaveSingle(Types::SavedData_Analytics);
  EXPECT_EQ(store->GetString("SavedData_Analytics"), test::kDefaultAnalyticsStoredText);
}

TEST_F(SaveDataManagerTest, InvalidBase64AfterUnscramblingKeepsTheDefaultsAndLogsTheFailure) {
  // Both texts are properly scrambled and escaped, so each fails at a deeper layer: the first at
  // the '*', index 3 counted from zero, the second after decoding to the three bytes ABC.
  store->SetString("SavedData_Settings", RecordCodec::ToStoredText("not*base64=="));
  store->SetString("SavedData_Analytics", RecordCodec::ToStoredText("QUJD"));  // Base64, but not a record
  // The capture has to exist before Start, since the load is what logs.
  LogCapture log;
  auto game = Start();
  EXPECT_EQ(game->manager->PlayerSettings, SettingsStore{});
  EXPECT_EQ(game->manager->PlayerAnalytics, AnalyticsStore{});
  EXPECT_EQ(log.Count("Load data serialization failed! Reason: "), 2);
  EXPECT_EQ(log.Count("Load data serialization failed! Reason: bad Base64 character at position 3"), 1);
}

// Loading stops at a bad record only for that record: the player's progress survives damaged settings,
// and the damaged text is kept aside before the next save overwrites it.
TEST_F(SaveDataManagerTest, ADamagedSettingsRecordDoesNotCostTheProgressRecord) {
  AnalyticsStore progress;
  progress.TotalJobsCompleted = 40;
  {
    auto game = Start();
    game->manager->PlayerAnalytics = progress;
    game->manager->SaveSingle(Types::SavedData_Analytics);
  }
  // The cut leaves a record that is present but cannot be decoded. Unlike a missing one, it is
  // logged and copied to the unreadable key.
  const std::string damaged = std::string(test::kDefaultSettingsStoredText).substr(0, 700);
  store->SetString("SavedData_Settings", damaged);

  LogCapture log;
  auto game = Start();
  EXPECT_EQ(log.Count("Load data serialization failed! Reason: "), 1);
  EXPECT_EQ(game->manager->PlayerSettings, SettingsStore{});
  EXPECT_EQ(game->manager->PlayerAnalytics, progress);
  EXPECT_EQ(store->GetString(SaveDataManager::UnreadableKeyName(Types::SavedData_Settings)), damaged);

  // This save replaces the damaged text with the defaults now in memory and must leave the copy
  // under the unreadable key alone.
  game->manager->SaveData();
  EXPECT_EQ(store->GetString("SavedData_Settings"), test::kDefaultSettingsStoredText);
  EXPECT_EQ(store->GetString(SaveDataManager::UnreadableKeyName(Types::SavedData_Settings)), damaged);
}

TEST_F(SaveDataManagerTest, AnEmptyStoredTextIsAMissingRecord) {
  store->SetString("SavedData_Settings", "");
  LogCapture log;
  auto game = Start();
  EXPECT_EQ(game->manager->PlayerSettings, SettingsStore{});
  EXPECT_EQ(log.Count("Load data serialization failed!"), 0);
}

TEST_F(SaveDataManagerTest, DeleteSaveDataLeavesOnlyDefaultRecords) {
  auto game = Start();
  game->manager->PlayerAnalytics.TotalJobsCompleted = 5;
  game->manager->PlayerSettings.RotationSensitivity = 90.0f;
  game->manager->SaveData();
  // Neither key is one of the two records: one is a number kept by other code, the other the place
  // for unreadable text. Deleting clears them too, then writes default records at once, so the two
  // record keys exist again afterwards.
  store->SetFloat("DriveDistance", 12.5f);
  store->SetString("SavedData_Settings_Unreadable", "x");

  LogCapture log;
  game->manager->DeleteSaveData();
  EXPECT_EQ(log.Count("Clearing all saved data!"), 1);
  EXPECT_FALSE(store->HasKey("DriveDistance"));
  EXPECT_FALSE(store->HasKey("SavedData_Settings_Unreadable"));
  EXPECT_EQ(store->GetString("SavedData_Settings"), test::kDefaultSettingsStoredText);
  EXPECT_EQ(store->GetString("SavedData_Analytics"), test::kDefaultAnalyticsStoredText);
  EXPECT_EQ(game->manager->PlayerSettings, SettingsStore{});
  EXPECT_EQ(game->manager->PlayerAnalytics, AnalyticsStore{});
}

TEST_F(SaveDataManagerTest, EncryptAndDecryptAreInverse) {
  auto game = Start();
  AnalyticsStore progress;
  progress.TotalRetries = -9;
  const std::string text = game->manager->EncryptData(progress);
  // The fallback differs from progress in TotalRetries, so a failed decryption that returned it
  // would be noticed.
  EXPECT_EQ(game->manager->DecryptString(text, AnalyticsStore{}), progress);
  // A fallback unlike the default record shows that the argument itself comes back, not a fresh
  // SettingsStore.
  SettingsStore fallback(false, false, ControlMethods::Tilt);
  EXPECT_EQ(game->manager->DecryptString("", fallback), fallback);
  EXPECT_EQ(game->manager->DecryptString("%zz", fallback), fallback);
}

TEST_F(SaveDataManagerTest, TheFirstManagerKeepsTheSlotUntilItIsDestroyed) {
  Scene scene;
  GameObject* first = scene.CreateGameObject("Save");
  auto* a = first->AddComponent<SaveDataManager>();
  auto* b = scene.CreateGameObject("Save2")->AddComponent<SaveDataManager>();
  scene.Frame(0.02f);
  EXPECT_EQ(SaveDataManager::Instance, a);
  // The slot is empty after the frame that follows the destruction; the second manager, refused
  // earlier, does not take it over.
  scene.Destroy(first);
  scene.Frame(0.02f);
  EXPECT_EQ(SaveDataManager::Instance, nullptr);
  (void)b;
}

class SaveDataOnDiskTest : public ::testing::Test {
 protected:
  // Clears the folder before use as well, in case an earlier run stopped before TearDown.
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("sv-save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(SaveDataOnDiskTest, RecordsSurviveARestartOfTheStore) {
  AnalyticsStore progress;
  progress.TotalJobsCompleted = 3;
  progress.LastSelectedVehicleID = 2;
  {
    // Locals are destroyed in reverse order: scene, current, store. The manager is therefore gone
    // before its store closes, and the store is closed before it is opened again below.
    auto store = PrefsStore::Open(dir);
    PrefsStore::ScopedCurrent current(*store);
    Scene scene;
    auto* m = scene.CreateGameObject("Save")->AddComponent<SaveDataManager>();
    scene.Frame(0.02f);
    m->PlayerAnalytics = progress;
    m->PlayerSettings.ControlMethod = ControlMethods::Tilt;
    m->SaveData();
  }  // the store closes (and flushes) with the game
  auto store = PrefsStore::Open(dir);
  PrefsStore::ScopedCurrent current(*store);
  Scene scene;
  auto* m = scene.CreateGameObject("Save")->AddComponent<SaveDataManager>();
  scene.Frame(0.02f);
  EXPECT_EQ(m->PlayerAnalytics, progress);
  EXPECT_EQ(m->PlayerSettings.ControlMethod, ControlMethods::Tilt);
}

TEST_F(SaveDataOnDiskTest, AStoreThatCannotReachItsFileIsReportedAtLoadAndSave) {
  const auto notADirectory = dir / "file";
  // A plain file stands where the store expects its folder. Open still returns a store that can be
  // used, so the failure surfaces through the manager: once at load, with the defaults kept, and
  // again at save.
  std::ofstream(notADirectory) << "x";
  LogCapture log;
  auto store = PrefsStore::Open(notADirectory);
  PrefsStore::ScopedCurrent current(*store);
  Scene scene;
  auto* m = scene.CreateGameObject("Save")->AddComponent<SaveDataManager>();
  scene.Frame(0.02f);
  EXPECT_EQ(log.Count("Loading the preferences failed! Reason: "), 1);
  EXPECT_EQ(m->PlayerSettings, SettingsStore{});
  m->SaveSingle(Types::SavedData_Settings);
  EXPECT_EQ(log.Count("Saving the preferences failed! Reason: "), 1);
}

// ---- changing the records ----------------------------------------------------------------------

class SaveDataChangesTest : public SaveDataManagerTest {
 protected:
  // Both helpers decode what is in the store, not the manager's fields. Text that cannot be
  // decoded gives a default record, so tests should expect values that differ from the defaults.
  SettingsStore StoredSettings(const SaveDataManager& m) const {
    return m.DecryptString(store->GetString("SavedData_Settings"), SettingsStore{});
  }
  AnalyticsStore StoredProgress(const SaveDataManager& m) const {
    return m.DecryptString(store->GetString("SavedData_Analytics"), AnalyticsStore{});
  }
};

TEST_F(SaveDataChangesTest, ChangesInAFrameReachTheStoreTogetherAsTheFrameEnds) {
  auto game = Start();
  SaveDataManager& m = *game->manager;
  m.SetControlMethod(ControlMethods::Tilt);
  m.SetIsRightHanded(false);
  m.SetRotationSensitivity(72.0f);
  m.SetHasSelectedControls(true);
  m.SetLastSelectedVehicleID(3);
  EXPECT_FALSE(store->HasKey("SavedData_Settings"));  // nothing written yet
  EXPECT_FALSE(store->HasKey("SavedData_Analytics"));
  EXPECT_TRUE(m.HasUnsavedChanges(Types::SavedData_Settings));
  // The setters changed the fields and marked their records; the end of this frame writes the
  // marked records and clears the marks.
  game->scene.Frame(0.02f);
  const SettingsStore settings = StoredSettings(m);
  EXPECT_EQ(settings.ControlMethod, ControlMethods::Tilt);
  EXPECT_FALSE(settings.IsRightHanded);
  EXPECT_FLOAT_EQ(settings.RotationSensitivity, 72.0f);
  EXPECT_TRUE(StoredProgress(m).HasSelectedControls);
  EXPECT_EQ(StoredProgress(m).LastSelectedVehicleID, 3);
  EXPECT_FALSE(m.HasUnsavedChanges(Types::SavedData_Settings));
  EXPECT_FALSE(m.HasUnsavedChanges(Types::SavedData_Analytics));
}

TEST_F(SaveDataChangesTest, OnlyTheChangedRecordIsWritten) {
  auto game = Start();
  game->manager->SetLastSelectedVehicleID(2);
  game->scene.Frame(0.02f);
  EXPECT_TRUE(store->HasKey("SavedData_Analytics"));
  EXPECT_FALSE(store->HasKey("SavedData_Settings"));
}

TEST_F(SaveDataChangesTest, TheHeartRateSoundWaitsForTheNextSettingsSave) {
  auto game = Start();
  SaveDataManager& m = *game->manager;
  m.SetHeartrateSoundEnabled(false);
  game->scene.Frame(0.02f);
  EXPECT_FALSE(store->HasKey("SavedData_Settings"));
  // True is already the value of this field, yet the call still causes a save, and the whole
  // record goes out with the heart rate flag in it.
  m.SetIsRightHanded(true);
  game->scene.Frame(0.02f);
  EXPECT_FALSE(StoredSettings(m).HeartrateSoundEnabled);
}

TEST_F(SaveDataChangesTest, AskedAtOnceOrLeftBehindAChangeIsStillSaved) {
  {
    auto game = Start();
    game->manager->SetIsRightHanded(false);
    game->manager->SaveChanged();
    EXPECT_FALSE(StoredSettings(*game->manager).IsRightHanded);
  }
  // Removes what the first game wrote, so the checks below see the second game's saves alone.
  store->DeleteAll();
  {
    auto game = Start();
    game->manager->SetLastSelectedVehicleID(6);
    game->manager->GetGameObject().SetActive(false);  // no frame end will come for it
    EXPECT_EQ(StoredProgress(*game->manager).LastSelectedVehicleID, 6);
    game->manager->GetGameObject().SetActive(true);
    // No frame runs after this change, so the 7 has to be saved as the game is torn down; reading
    // back 6 would mean it was lost.
    game->manager->SetLastSelectedVehicleID(7);
  }  // the game ends within the frame
  SaveDataManager reader;
  EXPECT_EQ(
      reader.DecryptString(store->GetString("SavedData_Analytics"), AnalyticsStore{}).LastSelectedVehicleID,
      7);
}

}  // namespace
}  // namespace sv
