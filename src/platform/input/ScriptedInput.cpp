/*
 * Turns scripted calls into closures that wait in one queue and run, in call order, inside the
 * next BeginFrame, between StartFrame and FinishFrame. Keys, pad buttons, fingers, mouse buttons
 * and scrolling share that queue, so their order relative to each other is kept. The closures hold
 * a plain this pointer, so the object must stay at its address while any of them wait.
 */
#include "platform/input/ScriptedInput.h"

#include <optional>

namespace sv {

void ScriptedInput::BeginFrame(float unscaledDeltaTime) {
  StartFrame();
  // Swap first: an action may queue more, which then waits for the frame after.
  std::vector<std::function<void()>> actions;
  // Running from a local list also keeps a push_back made by an action from invalidating the
  // iterators of the loop below.
  actions.swap(pending);
  for (const auto& action : actions) action();
  FinishFrame(unscaledDeltaTime);
}

void ScriptedInput::PressKey(KeyCode key) {
  pending.push_back([this, key] { KeyPressed(key); });
}

void ScriptedInput::ReleaseKey(KeyCode key) {
  pending.push_back([this, key] { KeyReleased(key); });
}

void ScriptedInput::TapKey(KeyCode key) {
  PressKey(key);
  ReleaseKey(key);
}

void ScriptedInput::PressButton(PadButton button) {
  pending.push_back([this, button] { ButtonPressed(button); });
}

void ScriptedInput::ReleaseButton(PadButton button) {
  pending.push_back([this, button] { ButtonReleased(button); });
}

void ScriptedInput::TapButton(PadButton button) {
  PressButton(button);
  ReleaseButton(button);
}

// The name is resolved at the call, not when the queue runs, so the caller learns of an unknown
// name at once.
bool ScriptedInput::PressButton(std::string_view buttonName) {
  const std::optional<PadButton> button = PadButtonFromName(buttonName);
  if (button) PressButton(*button);
  return button.has_value();
}

bool ScriptedInput::ReleaseButton(std::string_view buttonName) {
  const std::optional<PadButton> button = PadButtonFromName(buttonName);
  if (button) ReleaseButton(*button);
  return button.has_value();
}

// A finger is known by device and id together, so its moves and its release must pass the same id
// as its press.
void ScriptedInput::TouchDown(int64_t id, Vector2 position) {
  pending.push_back([this, id, position] { FingerDown({kScriptedTouchDevice, id}, position); });
}

void ScriptedInput::TouchMove(int64_t id, Vector2 position) {
  pending.push_back([this, id, position] { FingerMoved({kScriptedTouchDevice, id}, position); });
}

void ScriptedInput::TouchUp(int64_t id, Vector2 position) {
  pending.push_back([this, id, position] { FingerUp({kScriptedTouchDevice, id}, position); });
}

void ScriptedInput::Tap(int64_t id, Vector2 position) {
  TouchDown(id, position);
  TouchUp(id, position);
}

void ScriptedInput::PressMouseButton(MouseButton button) {
  pending.push_back([this, button] { MouseButtonChanged(button, true); });
}

void ScriptedInput::ReleaseMouseButton(MouseButton button) {
  pending.push_back([this, button] { MouseButtonChanged(button, false); });
}

void ScriptedInput::Scroll(Vector2 notches) {
  pending.push_back([this, notches] { AddScroll(notches); });
}

}  // namespace sv
