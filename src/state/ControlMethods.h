#pragma once
// How the player steers. The game manager exposes this as GameManager::ControlMethods; it lives with the
// shared game state so the save records and the input can hold it without reaching the flow. Saved as the
// 32-bit enumeration "GameManager+ControlMethods", so the values must never be renumbered.

#include <cstdint>

namespace sv {

enum class ControlMethods : int32_t {
  Joystick = 0,  ///< on-screen joystick and buttons
  Tilt = 1,      ///< steering by tilting the device
};

}  // namespace sv
