/*
 * Collects unsaved preference edits in memory, keeping one final state per key, and merges a
 * failed batch back under newer edits.
 */
#include "platform/prefs/PrefsChanges.h"

#include <utility>

namespace sv {

void PrefsChanges::Set(std::string_view key, PrefsValue value) {
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void PrefsChanges::Delete(std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) {
    // The empty entry must stay in the map: it tells the write to delete the key from the file.
    values.emplace(std::string(key), std::nullopt);
  } else {
    it->second = std::nullopt;
  }
}

void PrefsChanges::DeleteAll() {
  clearAll = true;
  values.clear();
}

void PrefsChanges::Rebase(PrefsChanges older) {
  // A newer wipe already erases everything the older changes would have written.
  if (clearAll) return;
  clearAll = older.clearAll;
  // try_emplace leaves existing keys alone, so newer values and deletions win.
  for (auto& [key, value] : older.values) values.try_emplace(key, std::move(value));
}

}  // namespace sv
