#pragma once
// The values a preferences store holds, and the changes that have not reached its file yet.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sv {

/// One stored value: a text, a 32-bit integer or a float (kept bit for bit).
using PrefsValue = std::variant<std::string, int32_t, float>;
/// Every key of a store with its value.
using PrefsValues = std::map<std::string, PrefsValue, std::less<>>;

/// Changes waiting for the next write: an optional wipe of every key first, then the latest value of each
/// changed key (nullopt: the key is deleted). Applying it in one transaction moves the file from one state
/// the game had in memory to a later one.
struct PrefsChanges {
  bool clearAll = false;
  std::map<std::string, std::optional<PrefsValue>, std::less<>> values;

  bool Empty() const { return !clearAll && values.empty(); }
  void Set(std::string_view key, PrefsValue value);
  void Delete(std::string_view key);
  void DeleteAll();
  /// Puts `older` (changes whose write failed) underneath these, so that every newer change still wins.
  void Rebase(PrefsChanges older);
};

}  // namespace sv
