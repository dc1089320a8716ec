#pragma once
// The keys and pad controls of the medical mini-games, read once per frame by the game flow and handed
// to the QTE manager: Space (or the pad's A) for taps and presses, the arrow keys, the pad's cross or its
// left stick for the handles. The mouse needs nothing here: it plays the panels as a finger does.

#include <string>

#include "medical/QTEInputs.h"

namespace sv {

class InputManager;

class MiniGameInput {
 public:
  /// This frame's controls, with the confirm press and release since the last call. Call once per frame.
  QTEInputs Read(InputManager& input);

  /// The key names the panels show: the pad's when one plays the game, else the keyboard's.
  struct PromptKeys {
    std::string Confirm;
    std::string Move;
  };
  static PromptKeys PromptsFor(const InputManager& input);

 private:
  bool confirmWasHeld = false;
};

}  // namespace sv
