#include "player/OnFootControls.h"

#include <cmath>

#include "input/InputManager.h"
#include "medical/QTEManager.h"
#include "platform/input/KeyCode.h"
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
  float sideways = input->GetHorizontalTurn(Movement::Movement);
  // On foot the arrow keys look round (PlayerDragListener) and W/S/A/D walk; the button table gives
  // both to the walk, so the arrows' share is taken back out.
  if (std::fabs(input->VerticalInputValue) < 1e-4f) {
    if (input->GetKey(KeyCode::UpArrow) && !input->GetKey(KeyCode::W)) forward -= 1.0f;
    if (input->GetKey(KeyCode::DownArrow) && !input->GetKey(KeyCode::S)) forward += 1.0f;
  }
  if (std::fabs(input->HorizontalInputValue) < 1e-4f) {
    if (input->GetKey(KeyCode::LeftArrow) && !input->GetKey(KeyCode::A)) sideways += 1.0f;
    if (input->GetKey(KeyCode::RightArrow) && !input->GetKey(KeyCode::D)) sideways -= 1.0f;
  }
  // The pad's left stick walks too: pushed forward it reads negative.
  if (std::fabs(forward) < 1e-4f) forward = -input->GetControllerInputValue(ControlId::LeftAnalogVertical);
  player->SetInput({Mathf::Clamp(forward, -1.0f, 1.0f), Mathf::Clamp(sideways, -1.0f, 1.0f)});
}

}  // namespace sv
