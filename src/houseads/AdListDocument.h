#pragma once
// The ad list the house-ad server sends, read and checked as a whole: a document that is not what the
// server should send (wrong types, missing keys, too many entries, too deep, bad slot ids, invalid
// UTF-8) is refused entirely, so the cached copy stays in use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "houseads/AdNames.h"

namespace sv {

/// One entry of the list's `slots` array.
struct AdListEntry {
  std::string slotid;
  int32_t adid = 0;
  int64_t updatetime = 0;
  bool active = false;
  std::string adurl;
  std::string imgurl;
  /// Optional in the document: "" when absent.
  std::string animated_imgurl;
  /// `slotid` split.
  SlotId slot;
};

/// Why a body was refused; each has its own log line.
enum class AdListFault { None, ServerError, Empty, Invalid, NoDocument, NoSlots, SlotInt, SlotChar, SlotIndex };

struct AdList {
  AdListFault fault = AdListFault::None;
  /// For Invalid: the reader's line; for the slot faults: the slot id.
  std::string reason;
  std::vector<AdListEntry> entries;
};

/// The most entries a list may hold, and the longest address or slot id kept.
inline constexpr size_t MaxAdListEntries = 128;
inline constexpr size_t MaxAdUrlLength = 2048;
inline constexpr size_t MaxSlotIdLength = 16;

/// Applies the success rule to a response body and reads it: a body containing "There was an error"
/// is the server's own error, an empty body or one that does not parse is refused, "null" is no
/// document, and a document without slots has none. Slot numbers must be those of an IASAdSize.
AdList ReadAdList(std::string_view body);

}  // namespace sv
