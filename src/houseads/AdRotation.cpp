/*
 * Picks an ad letter by walking the slot in a circle, first without installed games and, if that
 * gives too few ads, again with them. Positions are turned into letters counted from firstLetter,
 * not into vector indices, so a missing letter is passed over. The slot's stored indices are only
 * read.
 */
#include "houseads/AdRotation.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace sv {
namespace {

const AdData* FindAd(const AdSlotData& slot, char16_t letter) {
  for (const AdData& ad : slot.advert)
    if (ad.slotChar == letter) return &ad;
  return nullptr;
}

// The ads met walking n + 1 positions from `start`, without repeating a letter or a package.
std::vector<const AdData*> Walk(const AdSlotData& slot, int64_t start, int firstLetter, bool skipInstalled) {
  const int n = static_cast<int>(slot.advert.size());
  std::vector<const AdData*> found;
  if (n == 0) return found;
  for (int i = 0; i <= n; ++i) {
    // With 3 ads and start 2 the positions are 2, 0, 1, 2, and the repeat is dropped below. The
    // absolute value keeps a negative start from giving a negative position.
    const int64_t position = std::llabs(start + i) % n;
    const AdData* ad = FindAd(slot, static_cast<char16_t>(firstLetter + position));
    if (!ad || ad->isSelf || !ad->isActive || (skipInstalled && ad->isInstalled)) continue;
    const bool seen = std::any_of(found.begin(), found.end(), [&](const AdData* other) {
      return other->slotChar == ad->slotChar || other->packageName == ad->packageName;
    });
    if (!seen) found.push_back(ad);
  }
  return found;
}

}  // namespace

char16_t ChooseAdLetter(const AdSlotData& slot, int offset, int extraPositions, int firstLetter) {
  // Widening before the addition keeps the largest 32-bit index from overflowing.
  const int64_t start = offset > 0 ? slot.lastBackscreenId : static_cast<int64_t>(slot.lastSlotId) + 1;
  const std::vector<const AdData*> fresh = Walk(slot, start, firstLetter, true);
  if (offset == 0 && !fresh.empty()) return fresh.front()->slotChar;
  // Extra positions use this list only if it fills the main and all extra ones; otherwise they all
  // use the second walk, so the two orders do not mix.
  if (offset > 0 && static_cast<int>(fresh.size()) >= extraPositions + 1 && offset < static_cast<int>(fresh.size()))
    return fresh[static_cast<size_t>(offset)]->slotChar;
  const std::vector<const AdData*> any = Walk(slot, start, firstLetter, false);
  if (offset >= 0 && offset < static_cast<int>(any.size())) return any[static_cast<size_t>(offset)]->slotChar;
  return 0;
}

}  // namespace sv
