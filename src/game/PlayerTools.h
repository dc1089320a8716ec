#pragma once
// The tools the player can hold on foot: the selection panel, the tools themselves and the one in
// hand. The game flow owns one and forwards the Part's tool operations to it.

#include <optional>
#include <vector>

#include "game/FPSTool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sv {

class PlayerTools {
 public:
  /// The tool-selection panel (scene).
  Ref<GameObject> ToolsPanel;
  /// The player's tools (scene).
  std::vector<FPSTool> Tools;
  FPSToolType SelectedTool = FPSToolType::NONE;

  /// Hides the panel, stores the tool and shows exactly its object.
  void SelectToolByType(FPSToolType toolType);
  /// Opens the selection panel when it is closed, closes it when it is open.
  void ToggleToolsPanel() const;
  void HideToolsPanel() const;
  /// The first tool of type STRETCHER, or none.
  std::optional<FPSTool> Stretcher() const;
};

}  // namespace sv
