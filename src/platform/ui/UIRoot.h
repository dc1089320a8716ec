#pragma once
// The top of the 2D interface. Every widget lives below the object that carries the root. The root
// turns screen pixels into interface units ("UI units") so that a layout authored for the design size
// looks the same on every screen. Root space: UI units, origin at the screen centre, x right, y up.
// Screen space: pixels from the lower-left corner of the screen, x right, y up.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnabledRegistry.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIAtlas.h"

namespace sv {

class UIWidget;

class UIRoot : public RegisteredBehaviour<UIRoot> {
 public:
  enum class Scaling {
    FitHeight,  ///< The design height always spans the screen height (width follows the aspect ratio).
    FitBoth,    ///< The whole design rectangle fits on the screen (letterboxed in UI units).
    Pixels,     ///< One UI unit per pixel.
  };

  /// The design ("manual") size of the layout in UI units; 1280 x 720 by default.
  float DesignWidth() const { return designWidth; }
  float DesignHeight() const { return designHeight; }
  void SetDesignSize(float width, float height);
  Scaling GetScaling() const { return scaling; }
  void SetScaling(Scaling value) { scaling = value; }

  /// The screen in pixels; 1280 x 720 until the window (or a test) says otherwise.
  Vector2 ScreenSize() const { return screenSize; }
  /// Sizes below one pixel are raised to one. Also resets the safe area to the whole screen.
  void SetScreenSize(float widthPixels, float heightPixels);
  /// The part of the screen free of notches and rounded corners, in screen pixels; the whole screen
  /// unless set.
  Rect SafeArea() const { return safeArea; }
  void SetSafeArea(Rect pixels) { safeArea = pixels; }

  /// UI units per screen pixel for the current screen size.
  float PixelSizeAdjustment() const { return PixelSizeAdjustment(screenSize); }
  /// UI units per screen pixel for a screen of `screenPixels`.
  float PixelSizeAdjustment(Vector2 screenPixels) const;

  /// The whole screen in root space (UI units, centred on the origin).
  Rect RootRect() const;
  Vector2 ScreenToRoot(Vector2 screenPixels) const;
  Vector2 RootToScreen(Vector2 rootUnits) const;

  /// Sprite atlases by name; sprites resolve their names here.
  void AddAtlas(UIAtlas atlas);
  const UIAtlas* FindAtlas(std::string_view name) const;

  /// Every widget below the root that is active and enabled, back to front: ordered by the depth of
  /// the panel it belongs to (the panel itself first in its group), then its own depth, then hierarchy
  /// order. What a renderer draws and the order hit tests read (last is topmost).
  std::vector<UIWidget*> CollectWidgets() const;

  /// Re-applies the anchors of every widget set to follow them each frame (parents before children).
  void UpdateAllAnchors();

  /// The root above `component`'s object, or null.
  static UIRoot* FindFor(const Component& component);

 protected:
  /// Anchors are applied after the frame's Update, so game code and tweens have moved things first.
  void LateUpdate() override;

 private:
  float designWidth = 1280.0f;
  float designHeight = 720.0f;
  Scaling scaling = Scaling::FitHeight;
  Vector2 screenSize{1280.0f, 720.0f};
  Rect safeArea{0.0f, 0.0f, 1280.0f, 720.0f};
  std::map<std::string, UIAtlas, std::less<>> atlases;
};

}  // namespace sv
