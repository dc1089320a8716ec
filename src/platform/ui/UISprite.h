#pragma once
// A widget that draws one named sprite of an atlas registered on the UI root.

#include <string>
#include <string_view>

#include "platform/ui/UIAtlas.h"
#include "platform/ui/UIWidget.h"

namespace sv {

class UISprite : public UIWidget {
 public:
  enum class Type {
    Simple,  ///< Stretched over the rectangle.
    Sliced,  ///< Nine-slice: borders keep their size.
    Tiled,   ///< Repeated at its natural size.
    Filled,  ///< Only FillAmount of it is drawn, from the fill direction's start.
  };
  enum class FillDirection { Horizontal, Vertical, Radial360 };

  const std::string& AtlasName() const { return atlasName; }
  void SetAtlasName(std::string value) { atlasName = std::move(value); }
  const std::string& SpriteName() const { return spriteName; }
  /// A name the atlas does not hold is kept (the renderer draws nothing) and logged once per name.
  void SetSpriteName(std::string_view value);
  /// The sprite's data, or null when the root, the atlas or the sprite is missing.
  const UISpriteData* GetSpriteData() const;
  /// Sizes the widget to the sprite's texel size (one UI unit per texel); false when it is unknown.
  bool MakePixelPerfect();

  Type GetType() const { return type; }
  void SetType(Type value) { type = value; }
  FillDirection GetFillDirection() const { return fillDirection; }
  void SetFillDirection(FillDirection value) { fillDirection = value; }
  bool FillInverted() const { return fillInverted; }
  void SetFillInverted(bool value) { fillInverted = value; }
  /// 0..1 (clamped); used by Filled sprites.
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value);
  bool FlipHorizontal() const { return flipHorizontal; }
  void SetFlipHorizontal(bool value) { flipHorizontal = value; }

  bool IsDrawable() const override { return true; }

 private:
  std::string atlasName;
  std::string spriteName;
  std::string warnedName;
  Type type = Type::Simple;
  FillDirection fillDirection = FillDirection::Horizontal;
  bool fillInverted = false;
  bool flipHorizontal = false;
  float fillAmount = 1.0f;
};

}  // namespace sv
