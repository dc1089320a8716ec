#pragma once
// The on-foot tool keys, so a player at the keyboard alone can treat and carry a patient: Tab opens and
// closes the tools panel, 1–5 take a tool from the open panel in its order, F uses the tool in hand (or
// does what the interact button would, whichever the job waits for). Silent while a mini-game runs: the
// keys are its own then.

namespace sv {

class GameManager;
class InputManager;

void ReadOnFootKeys(GameManager& game, const InputManager& input);

}  // namespace sv
