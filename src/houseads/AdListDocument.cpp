/*
 * Reads a server response in two passes. The first copies the JSON fields into entries with
 * bounded strings and counts; the second splits each slot id and checks its number against the
 * known ad sizes. The first fault found ends the work and empties the entries, so the caller gets
 * a complete list or none.
 */
#include "houseads/AdListDocument.h"

#include <limits>

#include "houseads/IASAdSize.h"
#include "platform/content/ContentValue.h"

namespace sv {
namespace {

std::string BoundedString(const ContentValue& value, size_t maxLength) {
  std::string text = value.String();
  if (text.size() > maxLength) value.Fail("longer than " + std::to_string(maxLength) + " characters");
  return text;
}

AdListEntry ReadEntry(const ContentValue& item) {
  AdListEntry entry;
  entry.slotid = BoundedString(item["slotid"], MaxSlotIdLength);
  entry.adid = item["adid"].Int(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  entry.updatetime = item["updatetime"].Int64(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  entry.active = item["active"].Bool();
  entry.adurl = BoundedString(item["adurl"], MaxAdUrlLength);
  entry.imgurl = BoundedString(item["imgurl"], MaxAdUrlLength);
  // A null value counts as absent. Both leave the string empty, which makes the merge use the
  // still picture.
  if (auto animated = item.Find("animated_imgurl"); animated && !animated->IsNull())
    entry.animated_imgurl = BoundedString(*animated, MaxAdUrlLength);
  return entry;
}

}  // namespace

AdList ReadAdList(std::string_view body) {
  AdList list;
  // The phrase is looked for in the raw body before any parsing, so this fault takes precedence
  // over the others.
  if (body.find("There was an error") != std::string_view::npos) {
    list.fault = AdListFault::ServerError;
    return list;
  }
  if (body.empty()) {
    list.fault = AdListFault::Empty;
    return list;
  }
  ContentLimits limits;
  limits.MaxBytes = 512u << 10;
  limits.MaxDepth = 8;
  limits.MaxValues = 20000;
  // Null and missing slots are no reader errors and leave the reason empty, so these flags carry
  // them out of the callback to get faults of their own.
  bool isNull = false, noSlots = false;
  list.reason = ReadContent(body, "ad list", [&](const ContentValue& root) {
    if (root.IsNull()) {
      isNull = true;
      return;
    }
    if (!root.IsObject()) root.Fail("expected an object");
    const auto slots = root.Find("slots");
    if (!slots || slots->IsNull() || (slots->IsArray() && slots->Size() == 0)) {
      noSlots = true;
      return;
    }
    for (const ContentValue& item : slots->Items(1, MaxAdListEntries)) list.entries.push_back(ReadEntry(item));
  }, limits);
  if (!list.reason.empty()) {
    list.fault = AdListFault::Invalid;
    list.entries.clear();
    return list;
  }
  if (isNull) list.fault = AdListFault::NoDocument;
  if (noSlots) list.fault = AdListFault::NoSlots;
  for (AdListEntry& entry : list.entries) {
    if (list.fault != AdListFault::None) break;
    SlotIdFault fault = SlotIdFault::None;
    const auto slot = ParseSlotId(entry.slotid, &fault);
    if (!slot) {
      list.fault = fault == SlotIdFault::SlotInt ? AdListFault::SlotInt : AdListFault::SlotChar;
    } else if (slot->slotInt < 1 || slot->slotInt > static_cast<int32_t>(AllIASAdSizes.size())) {
      list.fault = AdListFault::SlotIndex;
    } else {
      // Only a valid entry continues here; a refused one falls through to record its slot id, and
      // the next pass breaks.
      entry.slot = *slot;
      continue;
    }
    list.reason = entry.slotid;
  }
  if (list.fault != AdListFault::None) list.entries.clear();
  return list;
}

}  // namespace sv
