#pragma once
// The pictures of the mini-game panels and the heart-rate monitor, drawn by code into one atlas:
// "Panel" and "Bar" (nine-slice), "Circle", "Ring", "Heart", "Hand", "Arrow", the charge indicator
// "Charger0" … "Charger3", and the monitor's mute button "audio" and "mute-sound". Every picture is
// white (the heart pink) so a widget's colour tints it.

#include <string_view>

#include "platform/render/AtlasBuilder.h"

namespace sv {

class Scene;
class UIRoot;

class MedicalAtlas {
 public:
  static constexpr std::string_view AtlasName = "Medical";
  static constexpr std::string_view TextureName = "MedicalAtlas";

  /// Every picture drawn and packed; made on the first call and shared after.
  static const AtlasBuilder::Result& Get();
  /// Registers the atlas on `root` (once) and its picture with the scene's renderer, when the scene
  /// has one. The panel builders call it; call it again if the renderer comes after the panels. A
  /// game without a renderer still gets the sprite shapes.
  static void Install(UIRoot& root, Scene& scene);
};

}  // namespace sv
