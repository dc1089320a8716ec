#pragma once
// A toast waiting for its turn.

#include <string>

namespace sv {

struct QueuedIngameMessageStorage {
  std::string Message;
  /// Seconds of game time from the start of the toast until it begins to fade out.
  float TimeUntilFade = 5.0f;
  /// Seconds of the fade-in, and again of the fade-out.
  float TimeOfFadeInOut = 1.0f;
};

}  // namespace sv
