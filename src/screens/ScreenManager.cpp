/*
 * Switches the full-screen panels and keeps their front order in ActiveScreens, whose last element
 * is the front. SetScreen and HideScreen change both the objects' active flags and the stack, and
 * the two can differ: a screen closed by CloseOthers stays in the stack. Awake caches the screen
 * and design sizes that ConvertToConsistentDrag uses later, and Start fits the safe-area panel.
 */
#include "screens/ScreenManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "state/GameState.h"

namespace sv {

ScreenManager* ScreenManager::Instance = nullptr;

const char* ScreenManager::ScreenTypeName(ScreenType type) {
  switch (type) {
    case ScreenType::Loading: return "Loading";
    case ScreenType::Menu: return "Menu";
    case ScreenType::Ingame: return "Ingame";
    case ScreenType::Pause: return "Pause";
    case ScreenType::Backscreen: return "Backscreen";
    case ScreenType::ControlSelect: return "ControlSelect";
    case ScreenType::OutOfFuel: return "OutOfFuel";
    case ScreenType::BikeSelect: return "BikeSelect";
    case ScreenType::ControlSelectAdvanced: return "ControlSelectAdvanced";
    case ScreenType::AdPersonalisation: return "AdPersonalisation";
    case ScreenType::Unknown: return "Unknown";
  }
  // Reached by a number cast to ScreenType that matches no enumerator.
  return "Unknown";
}

// The sizes are read once, so a later change of screen size does not reach
// ConvertToConsistentDrag. Without a root the header's 1280 by 720 defaults stay.
void ScreenManager::Awake() {
  if (Instance == nullptr) Instance = this;
  if (UIRoot* root = mainUIRoot.Get()) {
    cachedWidth = root->ScreenSize().x;
    cachedHeight = root->ScreenSize().y;
    cachedUIRootWidth = root->DesignWidth();
    cachedUIRootHeight = root->DesignHeight();
  }
}

void ScreenManager::Start() { ApplySafeArea(); }

void ScreenManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// On a screen 2000 wide with a safe area from 100 to 1960, the insets are 100 and 40; the larger
// gives 0.05, so the anchors become 0.05 and 0.95. The 0.3 cap leaves the panel at least 40% of
// the width.
void ScreenManager::ApplySafeArea() {
  UIRoot* root = mainUIRoot.Get();
  UIPanel* panel = notchAdjustmentPanel.Get();
  if (!root || !panel) return;
  const float screenWidth = root->ScreenSize().x;
  if (screenWidth <= 0.0f) return;
  const Rect safe = root->SafeArea();
  const float leftInset = safe.x;
  const float rightInset = screenWidth - (safe.x + safe.width);
  const float inset = Mathf::Clamp(std::max(leftInset, rightInset) / screenWidth, 0.0f, 0.3f);
  panel->SetAnchors(nullptr, inset, 0.0f, 1.0f - inset, 1.0f);
  panel->ResetAndUpdateAnchors();
}

// Returns null for a value beyond the list as well as for an unset entry, so callers need only one
// check.
GameObject* ScreenManager::ScreenObject(ScreenType screen) const {
  const int index = static_cast<int>(screen);
  if (index < 0 || index >= static_cast<int>(ScreenObj.size())) return nullptr;
  return ScreenObj[static_cast<size_t>(index)].Get();
}

void ScreenManager::SetScreen(ScreenType RequestedScreen, bool CloseOthers) {
  if (CloseOthers) {
    for (const Ref<GameObject>& screen : ScreenObj)
      if (GameObject* go = screen.Get()) go->SetActive(false);
  }
  if (GameObject* go = ScreenObject(RequestedScreen)) {
    go->SetActive(true);
  } else {
    Log::Warning(std::string("screens: no object for screen ") + ScreenTypeName(RequestedScreen));
  }
  // Runs even when the screen has no object: it still becomes the front, with only the warning to
  // show for it.
  AddScreenToActiveOrBringToFront(RequestedScreen);
}

void ScreenManager::HideScreen(ScreenType RequestedScreen) {
  GameObject* go = ScreenObject(RequestedScreen);
  if (!go || !go->ActiveSelf()) return;
  go->SetActive(false);
  if (ActiveScreens.empty()) return;
  ActiveScreens.pop_back();
  // Moves the new front onto itself just to log it. Its object is not activated here, so a screen
  // that CloseOthers switched off stays hidden.
  if (!ActiveScreens.empty()) AddScreenToActiveOrBringToFront(ActiveScreens.back());
}

bool ScreenManager::IsScreenActive(ScreenType RequestedScreen) const {
  GameObject* go = ScreenObject(RequestedScreen);
  return go && go->ActiveSelf();
}

bool ScreenManager::IsScreenTopmost(ScreenType RequestedScreen) const {
  return !ActiveScreens.empty() && ActiveScreens.back() == RequestedScreen;
}

ScreenManager::ScreenType ScreenManager::GetTopmostScreen() const {
  return ActiveScreens.empty() ? ScreenType::Unknown : ActiveScreens.back();
}

// With a 2560 pixel screen, a 1280 design width and sensitivity 1.5, a drag of 256 pixels gives
// 128 units, then 192.
Vector2 ScreenManager::ConvertToConsistentDrag(Vector2 pixelDelta) const {
  const float sensitivity = GameState::For(GetScene()).GetRotationSensitivity();
  return {pixelDelta.x / cachedWidth * cachedUIRootWidth * sensitivity,
          pixelDelta.y / cachedHeight * cachedUIRootHeight * sensitivity};
}

// Erasing first keeps each type in the stack once: Menu, Ingame, Pause becomes Ingame, Pause, Menu
// when Menu is shown. The parameter must stay a copy, since HideScreen passes an element of the
// vector changed here.
void ScreenManager::AddScreenToActiveOrBringToFront(ScreenType screen) {
  std::erase(ActiveScreens, screen);
  ActiveScreens.push_back(screen);
  LogScreen(screen);
}

void ScreenManager::LogScreen(ScreenType screen) {
  // The desktop build has no analytics service: the screen change goes to the log instead.
  Log::Info(std::string("screens: ") + ScreenTypeName(screen) + " in front");
}

}  // namespace sv
