/*
 * Holds one tier for the whole process, starting at the highest.
 */
#include "platform/render/GraphicsTier.h"

#include <algorithm>

namespace sv::GraphicsTier {
namespace {
int active = Highest;
}

int Active() { return active; }
void SetActive(int tier) { active = std::clamp(tier, Lowest, Highest); }

}  // namespace sv::GraphicsTier
