#pragma once
// The tools the player can hold on foot.

#include "platform/core/GameObject.h"
#include "state/FPSToolType.h"

namespace sv {

/// One tool: its type and the object that shows it in the first-person view.
struct FPSTool {
  FPSToolType ToolType = FPSToolType::NONE;
  Ref<GameObject> ToolObject;
};

}  // namespace sv
