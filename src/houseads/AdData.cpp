/*
 * Looks up ads by letter and slots by number, returning the first match or null; the pointer lasts
 * until the vector reallocates.
 */
#include "houseads/AdData.h"

namespace sv {

AdData* AdSlotData::FindAd(char16_t letter) {
  for (AdData& ad : advert)
    if (ad.slotChar == letter) return &ad;
  return nullptr;
}

AdSlotData* AdJsonFileData::FindSlot(int32_t slotInt) {
  for (AdSlotData& slot : slotInts)
    if (slot.slotInt == slotInt) return &slot;
  return nullptr;
}

const AdSlotData* AdJsonFileData::FindSlot(int32_t slotInt) const {
  // The overload called here only reads, so the const object stays unmodified.
  return const_cast<AdJsonFileData*>(this)->FindSlot(slotInt);
}

}  // namespace sv
