#pragma once
// Paints the game's icon: an ambulance with its light bar on a blue tile, drawn from shapes so it is
// sharp at every size the desktop asks for.

#include <cstdint>
#include <vector>

namespace sv {

/// `size` × `size` pixels (16..1024), 8-bit RGBA, rows from the top; transparent outside the tile.
/// Each pixel is the mean of 4 × 4 samples, so edges are smooth.
std::vector<uint8_t> PaintIcon(int size);

}  // namespace sv
