/*
 * Swaps the tool in hand by showing its scene object and hiding those of other types, and opens or
 * closes the selection panel.
 */
#include "game/PlayerTools.h"

namespace sv {

void PlayerTools::SelectToolByType(FPSToolType toolType) {
  HideToolsPanel();
  SelectedTool = toolType;
  for (const FPSTool& tool : Tools)
    if (GameObject* go = tool.ToolObject.Get()) go->SetActive(tool.ToolType == toolType);
}

void PlayerTools::ToggleToolsPanel() const {
  if (GameObject* panel = ToolsPanel.Get()) panel->SetActive(!panel->ActiveSelf());
}

void PlayerTools::HideToolsPanel() const {
  if (GameObject* panel = ToolsPanel.Get()) panel->SetActive(false);
}

// The caller gets a copy of the entry, so changing it leaves Tools as it was.
std::optional<FPSTool> PlayerTools::Stretcher() const {
  for (const FPSTool& tool : Tools)
    if (tool.ToolType == FPSToolType::STRETCHER) return tool;
  return std::nullopt;
}

}  // namespace sv
