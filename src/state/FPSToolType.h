#pragma once
// The tools the player can hold on foot. The flow keeps the one in hand; the job steps name the tool a
// patient needs.

namespace sv {

enum class FPSToolType : int {
  STRETCHER = 0,
  MED_KIT = 1,
  DEFIBRILLATOR = 2,
  SYRINGE = 3,
  OXYGEN = 4,
  NONE = 5,  ///< empty hands
};

}  // namespace sv
