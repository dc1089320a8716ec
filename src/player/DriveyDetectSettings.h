#pragma once
// How the driver's arms find their bones: a bone matches a list when its lower-cased name contains any
// of the list's words.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace sv {

class Transform;

struct DriveyDetectSettings {
  /// Search the figure's hierarchy at start-up; false: the arms are filled in by hand.
  bool autoDetectParts = true;
  /// Where the search starts; empty: the figure's topmost ancestor.
  Ref<Transform> overrideRoot;
  std::vector<std::string> leftWordMatch{"left", "l_", "_l", " l "};
  std::vector<std::string> rightWordMatch{"right", "r_", "_r", " r "};
  std::vector<std::string> fingerWordMatch{"finger", "index", "middle", "thumb", "pinkie",
                                           "pinky",  "ring",  "pointy", "twist"};
  std::vector<std::string> handWordMatch{"hand", "wrist"};
  std::vector<std::string> elbowWordMatch{"forearm", "elbow", "arm"};
  std::vector<std::string> shoulderWordMatch{"clavicle", "upper_arm", "upperarm", "arm", "shoulder"};
  std::vector<std::string> followTargetWordMatch{"steer"};

  /// `lowerName` (already lower case) contains one of `words`.
  static bool Matches(std::string_view lowerName, const std::vector<std::string>& words);
};

}  // namespace sv
