#pragma once
// The full-screen panels of the interface and which of them is in front. Showing a screen activates
// its object and brings its type to the front of a stack; questions about the front are answered
// from the stack, questions about visibility from the object's active flag.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"

namespace sv {

class UIPanel;
class UIRoot;

class ScreenManager : public Behaviour {
 public:
  enum class ScreenType : int {
    Loading = 0,
    Menu = 1,
    Ingame = 2,
    Pause = 3,
    Backscreen = 4,
    ControlSelect = 5,
    OutOfFuel = 6,  ///< reserved; nothing shows it
    BikeSelect = 7,
    ControlSelectAdvanced = 8,
    AdPersonalisation = 9,
    Unknown = 10,  ///< no screen: what an empty stack reports
  };

  /// The first manager created; a later one leaves it in place. Cleared when that one is destroyed.
  static ScreenManager* Instance;

  /// Screen objects indexed by ScreenType value (scene).
  std::vector<Ref<GameObject>> ScreenObj;
  /// The panel whose horizontal anchors are pulled in to the safe area at start (scene).
  Ref<UIPanel> notchAdjustmentPanel;
  /// The interface root; its design size is the interface's virtual resolution (scene).
  Ref<UIRoot> mainUIRoot;

  /// Shows a screen and brings it to the front; with `CloseOthers` every other screen object is
  /// deactivated first (the stack keeps them, below the new front).
  void SetScreen(ScreenType RequestedScreen, bool CloseOthers);
  /// Deactivates an active screen and pops the front of the stack (whichever screen that is).
  /// A screen whose object is inactive changes nothing.
  void HideScreen(ScreenType RequestedScreen);
  /// The screen object's own active flag; false for a value with no object.
  bool IsScreenActive(ScreenType RequestedScreen) const;
  bool IsScreenTopmost(ScreenType RequestedScreen) const;
  /// The front of the stack, or Unknown when it is empty.
  ScreenType GetTopmostScreen() const;
  bool IsIngame() const { return IsScreenTopmost(ScreenType::Ingame); }
  /// The front-order stack, front last (for tests and diagnostics).
  const std::vector<ScreenType>& ActiveScreenStack() const { return ActiveScreens; }

  /// A drag in screen pixels → interface units of the design size, times the rotation sensitivity
  /// multiplier, so a drag across the whole screen gives the same amount on every display.
  Vector2 ConvertToConsistentDrag(Vector2 pixelDelta) const;

  /// Pulls the safe-area panel's horizontal anchors in by the larger of the left and right insets
  /// (as a fraction of the screen width, at most 0.3), the same on both sides. Runs once at start.
  void ApplySafeArea();

  static const char* ScreenTypeName(ScreenType type);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AddScreenToActiveOrBringToFront(ScreenType screen);
  void LogScreen(ScreenType screen);
  GameObject* ScreenObject(ScreenType screen) const;

  std::vector<ScreenType> ActiveScreens;
  float cachedWidth = 1280.0f;
  float cachedHeight = 720.0f;
  float cachedUIRootWidth = 1280.0f;
  float cachedUIRootHeight = 720.0f;
};

}  // namespace sv
