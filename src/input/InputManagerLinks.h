#pragma once
// How the input manager reaches the game flow, dialogs, toasts and analytics. Those live in folders that
// themselves call the input manager, so the world wires these when it builds the managers. A link left
// empty falls back to a plain log line (or, for the queries, "no"), so a headless run still shows what the
// player would have seen.

#include <functional>
#include <string_view>

namespace sv {

struct InputManagerLinks {
  /// GameManager::IsAndroidTVBuild.
  std::function<bool()> IsAndroidTVBuild;
  /// GameManager::SetControllerUIMode / SetTouchUIMode: the HUD layout for pad or touch play.
  std::function<void()> SetControllerUIMode;
  std::function<void()> SetTouchUIMode;
  /// Whether the ControlSelect screen is showing (ScreenManager::IsScreenActive(ControlSelect)).
  std::function<bool()> IsControlSelectShowing;
  /// ScreenManager::SetScreen(Ingame, closeOthers = true).
  std::function<void()> ShowIngameScreen;
  /// MessagePopupManager::ShowMessage(title, body).
  std::function<void(std::string_view title, std::string_view body)> ShowMessagePopup;
  /// The device's system toast.
  std::function<void(std::string_view text)> ShowSystemToast;
  /// An analytics event with one line of text.
  std::function<void(std::string_view eventName, std::string_view text)> ReportAnalyticsEvent;
};

}  // namespace sv
