#pragma once
// Which ad a slot shows at a position: the rotation walks the slot's letters from where it stood last,
// skipping the game itself, inactive ads and (while enough are left) games already installed.

#include <cstdint>

#include "houseads/AdData.h"

namespace sv {

/// The letter of the ad at `offset` (0 = main position, 1... = extra positions) of `slot`, or 0 when
/// there is none. `extraPositions` is how many extra positions this size shows; `firstLetter` the code
/// of letter index 0 ('a' = 97).
char16_t ChooseAdLetter(const AdSlotData& slot, int offset, int extraPositions, int firstLetter);

}  // namespace sv
