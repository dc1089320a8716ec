#pragma once
// Keeps the two records that survive between runs, the settings and the progress, each stored as one
// scrambled text in the preferences store (PrefsStore::Current()). The game changes them through the
// typed setters below, which save a changed record once, at the end of the frame; the records are read
// through PlayerSettings and PlayerAnalytics.

#include <string>
#include <string_view>

#include "persistence/AnalyticsStore.h"
#include "persistence/SaveDataSettings.h"
#include "persistence/SettingsStore.h"
#include "platform/core/Component.h"

namespace sv {

class SaveDataManager : public Behaviour {
 public:
  /// The record kinds; a member's name is the preference key its record is stored under.
  enum class SaveDataTypes : int32_t {
    SavedData_Levels = 0,     ///< never written
    SavedData_Settings = 1,   ///< the SettingsStore
    SavedData_Analytics = 2,  ///< the AnalyticsStore
  };

  /// The first live manager; a later one leaves it in place. Cleared when that manager is destroyed.
  static SaveDataManager* Instance;

  /// The progress record in use (defaults until the load in Start replaces it).
  AnalyticsStore PlayerAnalytics;
  /// The settings record in use (defaults until the load in Start replaces it).
  SettingsStore PlayerSettings;

  /// Starts before every component of the default order, so the records are loaded before anyone
  /// else's Start reads them.
  int ExecutionOrder() const override { return -1000; }

  // Changing the records. Each setter writes its field and marks the record changed (even when the
  // value is the same: the player's action is what is saved); a changed record is saved once at the
  // end of the frame, or at once by SaveChanged. Main thread only.
  void SetControlMethod(ControlMethods method);
  void SetIsRightHanded(bool rightHanded);
  /// The look/steer slider value as the player left it (10..100 is what the game applies).
  void SetRotationSensitivity(float sensitivity);
  /// Kept in the record without a save of its own: it is stored with the next settings save.
  void SetHeartrateSoundEnabled(bool enabled);
  void SetHasSelectedControls(bool selected);
  void SetLastSelectedVehicleID(int32_t vehicleId);
  /// An ambulance job was won: one more completed, one more in the streak, the last one a success.
  void RecordJobCompleted();
  /// An ambulance job was lost: one more failed, the streak over, the last one a failure.
  void RecordJobFailed();
  /// The jobs completed and failed, all kinds together.
  void SetTotalJobsCompleted(int32_t count);
  void SetTotalJobsFailed(int32_t count);
  /// One more start of the game, counted in TotalLaunches.
  void CountLaunch();
  // Kept in the progress record without a save of their own: they change all the time, and the
  // progress checkpoints (SaveProgressNow) store them.
  /// Adds `seconds` (real time) to TotalPlayTime.
  void AddPlayTime(float seconds);
  /// Mirrors a vehicle's own mileage (miles) into MileageVehicle0..3; vehicles past the fourth have no
  /// field there and are kept only under their own preference key.
  void SetVehicleMileage(int32_t vehicleId, float miles);
  /// Saves the progress record now, with every other changed record.
  void SaveProgressNow();
  /// Saves every changed record now, settings first. Also runs when the manager goes away.
  void SaveChanged();
  /// A setter changed `type` and it is not saved yet.
  bool HasUnsavedChanges(SaveDataTypes type) const;

  /// Reads both records from the store, each on its own: a missing key gives the default record, an
  /// unreadable one is logged and leaves that record as it was, without keeping the other from loading.
  void LoadData();
  /// Stores both records, settings first, then progress.
  void SaveData();
  /// Stores one record; SavedData_Levels stores nothing.
  void SaveSingle(SaveDataTypes SelectedSave);
  /// Deletes every key of the preferences store (other systems' keys too), reloads (defaults) and saves
  /// both records.
  void DeleteSaveData();

  /// Record -> stored text; empty text when the record cannot be encoded (the failure is logged).
  std::string EncryptData(const SettingsStore& record) const;
  std::string EncryptData(const AnalyticsStore& record) const;
  /// Stored text -> record. An empty text (or one that unscrambles to nothing) gives `fallback`; a text
  /// that cannot be read is logged and gives `fallback` too.
  SettingsStore DecryptString(std::string_view text, SettingsStore fallback) const;
  AnalyticsStore DecryptString(std::string_view text, AnalyticsStore fallback) const;
  /// Writes `text` under the key named after `type`.
  void SaveEncryptedString(SaveDataTypes type, std::string_view text);

  /// "SavedData_Levels", "SavedData_Settings" or "SavedData_Analytics".
  static std::string_view KeyName(SaveDataTypes type);
  /// Where a stored record that could not be read is kept, so a later save does not erase the only copy.
  static std::string UnreadableKeyName(SaveDataTypes type);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override { SaveChanged(); }
  /// Switched off, the end-of-frame save would not come: what changed is saved at once.
  void OnDisable() override { SaveChanged(); }
  void OnEnable() override;

 private:
  template <class Record>
  std::string Encrypt(const Record& record) const;
  template <class Record>
  bool Decrypt(std::string_view text, Record& record) const;
  template <class Record>
  void LoadOne(SaveDataTypes type, Record& record);
  void MarkChanged(SaveDataTypes type);
  void ScheduleSave();
  Routine SaveAtFrameEnd();

  std::u16string EncryptionKey{SaveDataSettings::EncryptionKey};
  int IterationLimit = SaveDataSettings::IterationLimit;
  bool settingsChanged = false;
  bool analyticsChanged = false;
  bool saveScheduled = false;
  /// Saves fail until one lands again; the failure is logged once, not at every save.
  bool saveFailing = false;
};

}  // namespace sv
