/*
 * Swaps the process's current input device and preferences store for the demo's own, and swaps
 * them back when the player returns. AfterFrame adds up idle time and calls Start; from then on
 * BeforeFrame either calls Stop or lets the autopilot think. The autopilot pointer doubles as the
 * playing flag, so it is set and cleared together with the swaps.
 */
#include "app/DemoMode.h"

#include <cmath>

#include "autopilot/Autopilot.h"
#include "game/ButtonHandler.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/ScreenManager.h"

namespace sv {

// Both the idle count and the end of the demo rest on this test, so a new kind of input must be
// added here to count for either.
bool AnyPlayerInput(const InputDevice& device) {
  if (device.AnyKey() || device.AnyKeyDown() || device.TouchCount() > 0) return true;
  if (device.MouseScrollDelta() != Vector2::zero()) return true;
  for (int b = 0; b < kPadButtonCount; ++b)
    if (device.GetButton(static_cast<PadButton>(b))) return true;
  for (const char* axis : {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"})
    if (device.GetAxisRaw(axis) != 0.0f) return true;
  return false;
}

DemoMode::DemoMode(InputDevice& player) : player(player) {}

DemoMode::~DemoMode() {
  // In mid-demo the current device and store belong to this object, so both are handed back before
  // the members are destroyed.
  if (!IsPlaying()) return;
  Input::SetCurrent(&player);
  PrefsStore::SetCurrent(playerPrefs);
}

void DemoMode::AfterFrame(float deltaTime) {
  if (IsPlaying()) return;
  const bool onMenu =
      ScreenManager::Instance && ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Menu);
  // Any input or another screen on top drops the count to zero: 40 quiet seconds, a key press, and
  // the full 60 are needed again.
  idle = onMenu && !AnyPlayerInput(player) ? idle + deltaTime : 0.0f;
  if (idle >= IdleSeconds) Start();
}

void DemoMode::Start() {
  idle = 0.0f;
  // The player's records are saved and copied into a store of the demo's own, which is dropped after.
  playerPrefs = &PrefsStore::Current();
  // This has to come before the switch of stores and SaveData after it, so that each writes to the
  // store meant for it.
  if (SaveDataManager::Instance) SaveDataManager::Instance->SaveChanged();
  demoPrefs = PrefsStore::InMemory();
  PrefsStore::SetCurrent(demoPrefs.get());
  if (SaveDataManager::Instance) SaveDataManager::Instance->SaveData();
  pilotInput = std::make_unique<ScriptedInput>();
  autopilot = std::make_unique<Autopilot>(*pilotInput);
  Input::SetCurrent(pilotInput.get());
  Log::Info("demo: the menu was left alone; the autopilot plays until a key, click or button");
}

void DemoMode::Stop(Scene& scene) {
  // The pilot's device stops being current before it is destroyed, and the autopilot built on it
  // goes first.
  Input::SetCurrent(&player);
  autopilot.reset();
  pilotInput.reset();
  PrefsStore::SetCurrent(playerPrefs);
  // Loaded once the player's store is current again, so the records the demo changed are replaced
  // by the player's.
  if (SaveDataManager::Instance) SaveDataManager::Instance->LoadData();
  demoPrefs.reset();
  // Out of the level by the pause screen's own way to the menu.
  if (ScreenManager::Instance && !ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Menu))
    for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>(true))
      if (button->ButtonActionType == ButtonHandler::ButtonType::GoMainMenu) {
        button->OnControllerSelect();
        break;
      }
  Log::Info("demo: ended by the player");
}

void DemoMode::BeforeFrame(Scene& scene, float deltaTime) {
  if (!IsPlaying()) return;
  // The player's device is still read every frame, for the input that ends the demo.
  player.BeginFrame(deltaTime);
  if (AnyPlayerInput(player)) return Stop(scene);
  autopilot->Think(scene, deltaTime);
}

}  // namespace sv
