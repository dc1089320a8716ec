#pragma once
// The fire jobs' HUD pictures, drawn by code into one atlas: the call's icon "fire_1f525" (a
// flame), "Arrow" (the GPS arrow, pointing up) and "Drop" (the water tank). White shapes (the flame
// in its own colours) that a widget's colour tints.

#include <string_view>

#include "platform/render/AtlasBuilder.h"

namespace sv {

class Scene;
class UIRoot;

class FireAtlas {
 public:
  static constexpr std::string_view AtlasName = "Fire";
  static constexpr std::string_view TextureName = "FireAtlas";

  /// Every picture drawn and packed; made on the first call and shared after.
  static const AtlasBuilder::Result& Get();
  /// Registers the atlas on `root` (once) and its picture with the scene's renderer when there is
  /// one. Call while building the interface.
  static void Install(UIRoot& root, Scene& scene);
};

}  // namespace sv
