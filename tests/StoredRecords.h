#pragma once
// The save records as a store holds them, read and written the way the game does (for tests that
// look into a store after a run, or prepare one before it).

#include <string>

#include "persistence/RecordCodec.h"
#include "persistence/SaveDataManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/serialization/Base64.h"

namespace sv::test {

/// The record stored under its key; the default record when the key is missing or unreadable.
template <class Record>
Record StoredRecord(const PrefsStore& store) {
  constexpr auto type = std::is_same_v<Record, SettingsStore>
                            ? SaveDataManager::SaveDataTypes::SavedData_Settings
                            : SaveDataManager::SaveDataTypes::SavedData_Analytics;
  const std::u16string text = RecordCodec::FromStoredText(store.GetString(SaveDataManager::KeyName(type)));
  if (text.empty()) return Record{};
  auto bytes = RecordCodec::DecodeBase64(text);
  if (!bytes) return Record{};
  auto record = RecordCodec::Deserialize<Record>(bytes.Value());
  return record ? std::move(record).Value() : Record{};
}

/// Writes `record` under its key as the game would store it.
template <class Record>
void StoreRecord(PrefsStore& store, const Record& record) {
  constexpr auto type = std::is_same_v<Record, SettingsStore>
                            ? SaveDataManager::SaveDataTypes::SavedData_Settings
                            : SaveDataManager::SaveDataTypes::SavedData_Analytics;
  auto bytes = RecordCodec::Serialize(record);
  const std::string base64 = Base64::Encode(RecordCodec::PadToBufferCapacity(std::move(bytes).Value()));
  store.SetString(SaveDataManager::KeyName(type), RecordCodec::ToStoredText(base64));
}

}  // namespace sv::test
