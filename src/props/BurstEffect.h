#pragma once
// One-shot effects (a burst, smoke) are authored as objects that play while active: playing restarts
// them, stopping hides them.

namespace sv {

class GameObject;

/// Restarts the effect from its beginning; nothing for null.
void PlayBurst(GameObject* effect);
/// Stops the effect; nothing for null.
void StopBurst(GameObject* effect);

}  // namespace sv
