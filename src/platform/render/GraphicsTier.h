#pragma once
// The device's graphics tier: 1 for the weakest devices, 3 for the strongest. A desktop with an
// OpenGL 3.3 context is tier 3; a setting or a test may lower it.

namespace sv::GraphicsTier {

constexpr int Lowest = 1;
constexpr int Highest = 3;
/// The active tier, Lowest..Highest.
int Active();
/// Clamped to Lowest..Highest.
void SetActive(int tier);

}  // namespace sv::GraphicsTier
