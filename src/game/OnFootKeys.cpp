/*
 * Polls the on-foot keys and passes presses to the game manager and its Hands. Driving, a pause or
 * a running mini-game silences them all; F works with the tools panel open or closed.
 */
#include "game/OnFootKeys.h"

#include <array>
#include <utility>

#include "game/GameManager.h"
#include "input/InputManager.h"
#include "medical/QTEManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/KeyCode.h"

namespace sv {

void ReadOnFootKeys(GameManager& game, const InputManager& input) {
  if (game.IsInVehicleMode() || game.IsPaused()) return;
  if (const QTEManager* games = QTEManager::Instance; games && games->ActiveQTE()) return;
  if (input.GetKeyDown(KeyCode::F)) {
    game.UseTool();
    game.UseInteract();
  }
  if (input.GetKeyDown(KeyCode::Tab)) {
    game.Hands.ToggleToolsPanel();
    // Leaving here keeps a number key pressed in the same frame from taking a tool out of a panel
    // that has only just opened.
    return;
  }
  // A tool is taken from the open panel, as with the mouse.
  const GameObject* panel = game.Hands.ToolsPanel.Get();
  if (!panel || !panel->ActiveInHierarchy()) return;
  static constexpr std::array<std::pair<KeyCode, FPSToolType>, 5> Tools{{
      {KeyCode::Alpha1, FPSToolType::STRETCHER},
      {KeyCode::Alpha2, FPSToolType::MED_KIT},
      {KeyCode::Alpha3, FPSToolType::DEFIBRILLATOR},
      {KeyCode::Alpha4, FPSToolType::SYRINGE},
      {KeyCode::Alpha5, FPSToolType::OXYGEN},
  }};
  // With two number keys pressed in one frame, the later table entry ends up selected.
  for (const auto& [key, tool] : Tools)
    if (input.GetKeyDown(key)) game.SelectToolByType(tool);
}

}  // namespace sv
