/*
 * Translates between layer names and their indices, and folds a list of names into a bit mask.
 * Everything rests on one constant table in which a name's position is its layer index. GetMask
 * resolves each name through NameToLayer, so both treat unknown names by the same rule.
 */
#include "platform/core/Layers.h"

#include <array>

namespace sv::Layers {
namespace {
// Indices are part of the content files' vocabulary: add names at the end, never reorder.
constexpr std::array<std::string_view, Count> names = {"Default",
                                                       "TransparentFX",
                                                       "Ignore Raycast",
                                                       "Trigger",
                                                       "Water",
                                                       "UI",
                                                       "Bike",
                                                       "AIVehicles",
                                                       "CargoItems",
                                                       "Buildings",
                                                       "Road",
                                                       "Fire",
                                                       "Player",
                                                       "Trailer",
                                                       "Pedestrians",
                                                       "Ragdoll",
                                                       "Props",
                                                       "Stretcher",
                                                       "Patient",
                                                       "Interior",
                                                       "Terrain",
                                                       "WaterParticles",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       ""};
}  // namespace

// Exact, case-sensitive linear search in which the lowest matching index wins: "Road" gives 10,
// "road" gives -1. An empty name is turned away before the search and so never resolves to a slot.
int NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < Count; ++i)
    if (names[i] == name) return i;
  return -1;
}

// The view points at a string literal, so callers may keep it. The range check comes first because
// the array's indexing does not check: 31 is the last valid index, and -1 or 32 returns early.
std::string_view LayerToName(int layer) {
  if (layer < 0 || layer >= Count) return "";
  return names[layer];
}

// "Water" is 4 and "UI" is 5, so the two together give 0x10 | 0x20 = 0x30. A repeated name changes
// nothing, and an empty list gives 0.
uint32_t GetMask(std::initializer_list<std::string_view> list) {
  uint32_t mask = 0;
  for (std::string_view name : list) {
    int layer = NameToLayer(name);
    // Skips the -1 of an unknown name, since shifting by a negative count is undefined. The
    // unsigned 1 lets layer 31 use the top bit.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace sv::Layers
