#include "player/OnFootControls.h"

#include <cmath>

#include "input/InputManager.h"
#include "medical/QTEManager.h"
#include "platform/math/Mathf.h"
#include "player/PlayerHandler.h"

namespace sv {

void OnFootControls::FixedUpdate() {
  InputManager* input = InputManager::Instance;
  PlayerHandler* player = Player.Get();
  if (!input || !player) return;
  // While a mini-game runs, its handles take the arrows and the stick: the player stands still.
  if (const QTEManager* games = QTEManager::Instance; games && games->ActiveQTE()) {
    player->SetInput({});
    return;
  }
  using Movement = InputManager::MovementType;
  float forward = input->GetAcceleration(Movement::Movement);
  // The pad's left stick walks too: pushed forward it reads negative.
  if (std::fabs(forward) < 1e-4f) forward = -input->GetControllerInputValue(ControlId::LeftAnalogVertical);
  const float sideways = input->GetHorizontalTurn(Movement::Movement);
  player->SetInput({Mathf::Clamp(forward, -1.0f, 1.0f), Mathf::Clamp(sideways, -1.0f, 1.0f)});
}

}  // namespace sv
