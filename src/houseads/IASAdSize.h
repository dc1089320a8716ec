#pragma once
// The house-advert slots: square tiles and tall tiles. A slot is known by its size value, which is also
// its slot number in the ad list.

#include <array>
#include <cstdint>

namespace sv {

enum class IASAdSize : int32_t { Square = 1, Tall = 2 };

inline constexpr std::array<IASAdSize, 2> AllIASAdSizes = {IASAdSize::Square, IASAdSize::Tall};

constexpr int32_t SlotNumber(IASAdSize size) { return static_cast<int32_t>(size); }

}  // namespace sv
