#pragma once
// How one kind of person looks: skin, hair and clothes colours, sleeve length, hi-vis bands and a
// helmet, and a height. The game's looks are content (content/people.json, read by FigureLookFile).

#include <optional>
#include <string>

#include "platform/math/Color.h"

namespace sv {

struct FigureLook {
  std::string Name;
  Color Skin{0.85f, 0.65f, 0.5f, 1.0f};
  Color Hair{0.2f, 0.13f, 0.07f, 1.0f};
  /// Shirt or jacket: torso and sleeves.
  Color Top = Color::white();
  Color Trousers{0.2f, 0.25f, 0.4f, 1.0f};
  Color Shoes{0.1f, 0.1f, 0.1f, 1.0f};
  /// Sleeves to the wrist; short ones show the forearms' skin.
  bool LongSleeves = true;
  /// Reflective bands round the chest and the shins (uniforms).
  std::optional<Color> Bands;
  /// A helmet or cap.
  std::optional<Color> Hat;
  /// Uniform scale of the whole figure, 0.85..1.15 (1: about 1.87 m tall).
  float Height = 1.0f;
};

}  // namespace sv
