#pragma once
// Named layers (0..31) shared by physics masks, cameras and the game's layer tests.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace sv::Layers {

constexpr int Count = 32;
/// The layer's index, or -1 for an unknown name.
int NameToLayer(std::string_view name);
/// The layer's name, or "" for an unnamed or out-of-range index.
std::string_view LayerToName(int layer);
/// Bit mask with one bit per named layer; unknown names are ignored.
uint32_t GetMask(std::initializer_list<std::string_view> names);
constexpr uint32_t AllLayers = 0xFFFFFFFFu;

}  // namespace sv::Layers
