#pragma once
// The tools the player can hold on foot.

#include "platform/core/GameObject.h"

namespace sv {

enum class FPSToolType : int {
  STRETCHER = 0,
  MED_KIT = 1,
  DEFIBRILLATOR = 2,
  SYRINGE = 3,
  OXYGEN = 4,
  NONE = 5,  ///< empty hands
};

/// One tool: its type and the object that shows it in the first-person view.
struct FPSTool {
  FPSToolType ToolType = FPSToolType::NONE;
  Ref<GameObject> ToolObject;
};

}  // namespace sv
