/*
 * Holds the settings and progress records in memory and moves them to and from the preferences
 * store. A setter changes a field and raises that record's changed flag, which starts at most one
 * end-of-frame routine; SaveChanged then clears the flags and sends each changed record through
 * SaveSingle, EncryptData and SaveEncryptedString. Loading runs the other way, from LoadData
 * through LoadOne and Decrypt. Start's load replaces both records whole, so a value set before it
 * is lost.
 */
#include "persistence/SaveDataManager.h"

#include <limits>

#include "persistence/RecordCodec.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/serialization/Base64.h"

namespace sv {

SaveDataManager* SaveDataManager::Instance = nullptr;

void SaveDataManager::Awake() {
  if (Instance == nullptr) Instance = this;
}

void SaveDataManager::Start() { LoadData(); }

// Pending changes are written first, while Instance still points here. A second manager that never
// became Instance must not clear the pointer of the one that did.
void SaveDataManager::OnDestroy() {
  SaveChanged();
  if (Instance == this) Instance = nullptr;
}

// ---- changing the records ----------------------------------------------------------------------

void SaveDataManager::SetControlMethod(ControlMethods method) {
  PlayerSettings.ControlMethod = method;
  MarkChanged(SaveDataTypes::SavedData_Settings);
}

void SaveDataManager::SetIsRightHanded(bool rightHanded) {
  PlayerSettings.IsRightHanded = rightHanded;
  MarkChanged(SaveDataTypes::SavedData_Settings);
}

void SaveDataManager::SetRotationSensitivity(float sensitivity) {
  PlayerSettings.RotationSensitivity = sensitivity;
  MarkChanged(SaveDataTypes::SavedData_Settings);
}

void SaveDataManager::SetHeartrateSoundEnabled(bool enabled) {
  PlayerSettings.HeartrateSoundEnabled = enabled;
}

void SaveDataManager::SetHasSelectedControls(bool selected) {
  PlayerAnalytics.HasSelectedControls = selected;
  MarkChanged(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::SetLastSelectedVehicleID(int32_t vehicleId) {
  PlayerAnalytics.LastSelectedVehicleID = vehicleId;
  MarkChanged(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::RecordJobCompleted() {
  PlayerAnalytics.PreviousMissionCompleted = true;
  PlayerAnalytics.TotalJobsCompleted += 1;
  PlayerAnalytics.MissionsCompletedInRow += 1;
  MarkChanged(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::RecordJobFailed() {
  PlayerAnalytics.PreviousMissionCompleted = false;
  PlayerAnalytics.MissionsCompletedInRow = 0;
  PlayerAnalytics.TotalJobsFailed += 1;
  MarkChanged(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::SetTotalJobsCompleted(int32_t count) {
  PlayerAnalytics.TotalJobsCompleted = count;
  MarkChanged(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::SetTotalJobsFailed(int32_t count) {
  PlayerAnalytics.TotalJobsFailed = count;
  MarkChanged(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::CountLaunch() {
  // The count stops at the largest int32_t, since adding one more would be signed overflow, which
  // is undefined. The record is marked changed even then.
  if (PlayerAnalytics.TotalLaunches < std::numeric_limits<int32_t>::max()) PlayerAnalytics.TotalLaunches += 1;
  MarkChanged(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::AddPlayTime(float seconds) {
  // The comparison also turns away NaN, which would otherwise make the running total NaN for good.
  if (seconds > 0.0f) PlayerAnalytics.TotalPlayTime += seconds;
}

void SaveDataManager::SetVehicleMileage(int32_t vehicleId, float miles) {
  // The order of the addresses ties a vehicle ID to its field: ID 2 writes MileageVehicle2. IDs
  // outside 0 to 3 leave the record alone.
  float* fields[] = {&PlayerAnalytics.MileageVehicle0, &PlayerAnalytics.MileageVehicle1,
                     &PlayerAnalytics.MileageVehicle2, &PlayerAnalytics.MileageVehicle3};
  if (vehicleId >= 0 && vehicleId < 4) *fields[vehicleId] = miles;
}

void SaveDataManager::SaveProgressNow() {
  // The flag is raised by hand because AddPlayTime and SetVehicleMileage change the record without
  // raising it; without this line SaveChanged could skip the record. If a routine is already
  // waiting, it later finds the flags down and writes nothing.
  analyticsChanged = true;
  SaveChanged();
}

bool SaveDataManager::HasUnsavedChanges(SaveDataTypes type) const {
  if (type == SaveDataTypes::SavedData_Settings) return settingsChanged;
  if (type == SaveDataTypes::SavedData_Analytics) return analyticsChanged;
  return false;
}

void SaveDataManager::MarkChanged(SaveDataTypes type) {
  (type == SaveDataTypes::SavedData_Settings ? settingsChanged : analyticsChanged) = true;
  ScheduleSave();
}

// Several changes in one frame (a control choice writes both records) cost one write each.
void SaveDataManager::ScheduleSave() {
  // While the component is off no routine is started, but the changed flags stay up and OnEnable
  // schedules the save.
  if (saveScheduled || !IsActiveAndEnabled()) return;
  saveScheduled = true;
  StartRoutine("SaveChanged", SaveAtFrameEnd());
}

void SaveDataManager::OnEnable() {
  if (settingsChanged || analyticsChanged) ScheduleSave();
}

Routine SaveDataManager::SaveAtFrameEnd() {
  co_await WaitForEndOfFrame();
  SaveChanged();
}

void SaveDataManager::SaveChanged() {
  // Reset even when nothing has changed. OnDisable comes through here while a routine may be
  // pending that will not finish; a flag left true would make ScheduleSave return early from then
  // on.
  saveScheduled = false;
  if (settingsChanged) {
    settingsChanged = false;
    SaveSingle(SaveDataTypes::SavedData_Settings);
  }
  if (analyticsChanged) {
    analyticsChanged = false;
    SaveSingle(SaveDataTypes::SavedData_Analytics);
  }
}

std::string_view SaveDataManager::KeyName(SaveDataTypes type) {
  switch (type) {
    case SaveDataTypes::SavedData_Levels: return "SavedData_Levels";
    case SaveDataTypes::SavedData_Settings: return "SavedData_Settings";
    case SaveDataTypes::SavedData_Analytics: return "SavedData_Analytics";
  }
  // Reached just for a value outside the three enumerators, so the function returns a valid key in
  // that case too.
  return "SavedData_Levels";
}

std::string SaveDataManager::UnreadableKeyName(SaveDataTypes type) {
  return std::string(KeyName(type)) + "_Unreadable";
}

// Serializes, pads, encodes to Base64 and then makes the stored text; Decrypt undoes these steps
// in reverse, so the two have to change together. An empty result means failure, which SaveSingle
// relies on to leave the stored value alone.
template <class Record>
std::string SaveDataManager::Encrypt(const Record& record) const {
  auto bytes = RecordCodec::Serialize(record);
  if (!bytes) {
    Log::Error("Save data serialization failed! Reason: " + bytes.Error());
    return {};
  }
  const std::string base64 = Base64::Encode(RecordCodec::PadToBufferCapacity(std::move(bytes).Value()));
  if (base64.empty()) {
    Log::Error(
        "Current inventory is corrupted! It was not possible to convert the inventory to Base64 format! "
        "the Base64 text is empty");
    return {};
  }
  return RecordCodec::ToStoredText(base64, EncryptionKey, IterationLimit);
}

// Assigns the record as the last step, after everything has succeeded, so a failure halfway leaves
// the caller's value whole. DecryptString depends on this: it ignores the result and returns its
// fallback, either replaced or untouched.
template <class Record>
bool SaveDataManager::Decrypt(std::string_view text, Record& record) const {
  const std::u16string unscrambled = RecordCodec::FromStoredText(text, EncryptionKey, IterationLimit);
  // Nothing stored counts as success with the record untouched. For LoadOne that means a fresh
  // default record, and no copy is set aside as unreadable.
  if (unscrambled.empty()) return true;
  auto bytes = RecordCodec::DecodeBase64(unscrambled);
  if (!bytes) {
    Log::Error("Load data serialization failed! Reason: " + bytes.Error());
    return false;
  }
  auto read = RecordCodec::Deserialize<Record>(bytes.Value());
  if (!read) {
    Log::Error("Load data serialization failed! Reason: " + read.Error());
    return false;
  }
  record = std::move(read).Value();
  return true;
}

std::string SaveDataManager::EncryptData(const SettingsStore& record) const { return Encrypt(record); }
std::string SaveDataManager::EncryptData(const AnalyticsStore& record) const { return Encrypt(record); }

SettingsStore SaveDataManager::DecryptString(std::string_view text, SettingsStore fallback) const {
  Decrypt(text, fallback);
  return fallback;
}

AnalyticsStore SaveDataManager::DecryptString(std::string_view text, AnalyticsStore fallback) const {
  Decrypt(text, fallback);
  return fallback;
}

template <class Record>
void SaveDataManager::LoadOne(SaveDataTypes type, Record& record) {
  PrefsStore& store = PrefsStore::Current();
  const std::string text = store.GetString(KeyName(type));
  // Decoding goes into a fresh record instead of the live one, so an empty text yields defaults
  // and not whatever the live record held before.
  Record loaded;
  if (Decrypt(text, loaded)) {
    record = loaded;
    return;
  }
  // The record stays as it was. Its text is kept aside, because the next save of this record would
  // otherwise overwrite the only copy of progress that a repair might still recover.
  const std::string keep = UnreadableKeyName(type);
  // The same damaged text met again on a later load is not rewritten or warned about again. There
  // is one such key per record, so a different unreadable text takes the place of the earlier one.
  if (store.GetString(keep) != text) {
    store.SetString(keep, text);
    Log::Warning("save: the unreadable " + std::string(KeyName(type)) + " text is kept under " + keep);
  }
}

void SaveDataManager::LoadData() {
  PrefsStore& store = PrefsStore::Current();
  if (store.LastOperationFailed()) {
    // Without its file the store holds nothing of the player's; the records keep what they have.
    Log::Error("Loading the preferences failed! Reason: the preferences store could not read its file");
    return;
  }
  // Each record on its own: a damaged settings record must not cost the player their progress.
  LoadOne(SaveDataTypes::SavedData_Settings, PlayerSettings);
  LoadOne(SaveDataTypes::SavedData_Analytics, PlayerAnalytics);
}

void SaveDataManager::SaveEncryptedString(SaveDataTypes type, std::string_view text) {
  PrefsStore& store = PrefsStore::Current();
  store.SetString(KeyName(type), text);
  const bool failed = store.LastOperationFailed();
  // Logs on the change from working to failing: the outcomes fail, fail, success, fail give two
  // log lines, for the first and the last.
  if (failed && !saveFailing)
    Log::Error("Saving the preferences failed! Reason: the preferences store could not write its file");
  saveFailing = failed;
}

void SaveDataManager::SaveSingle(SaveDataTypes SelectedSave) {
  std::string text;
  switch (SelectedSave) {
    case SaveDataTypes::SavedData_Levels: return;
    case SaveDataTypes::SavedData_Settings: text = EncryptData(PlayerSettings); break;
    case SaveDataTypes::SavedData_Analytics: text = EncryptData(PlayerAnalytics); break;
  }
  if (text.empty()) return;  // encoding failed and was logged; the stored value stays as it was
  SaveEncryptedString(SelectedSave, text);
}

// Writes both records whatever their changed flags say and does not lower those flags, so a save
// already scheduled still writes the flagged ones again.
void SaveDataManager::SaveData() {
  SaveSingle(SaveDataTypes::SavedData_Settings);
  SaveSingle(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::DeleteSaveData() {
  Log::Info("Clearing all saved data!");
  PrefsStore::Current().DeleteAll();
  // The records are reset by hand before the reload because LoadData returns early when the store
  // reports a failure, which would leave the old values in memory for SaveData to write back.
  PlayerSettings = SettingsStore();
  PlayerAnalytics = AnalyticsStore();
  LoadData();
  SaveData();
}

}  // namespace sv
