/*
 * Finds or creates the GameState of a scene and answers questions derived from its fields.
 */
#include "state/GameState.h"

#include "platform/core/GameObject.h"

namespace sv {

// Looks the system up before adding one, so repeated calls for a scene share the same state.
GameState& GameState::For(Scene& scene) {
  if (GameState* state = scene.GetSystem<GameState>()) return *state;
  return scene.AddSystem<GameState>();
}

// An unset panel counts as closed.
bool GameState::IsToolsPanelOpen() const {
  const GameObject* panel = ToolsPanel.Get();
  return panel && panel->ActiveSelf();
}

float GameState::GetRotationSensitivity() const {
  switch (rotationSenstivityMode) {
    case RotationSensitivityModes::VeryLow: return 0.5f;
    case RotationSensitivityModes::Low: return 0.75f;
    case RotationSensitivityModes::Standard: return 1.0f;
    case RotationSensitivityModes::High: return 1.5f;
    case RotationSensitivityModes::VeryHigh: return 2.0f;
    case RotationSensitivityModes::Extreme: return 3.0f;
  }
  return 1.0f;
}

}  // namespace sv
