/*
 * Tests a name against a word list by plain substring search, ending at the first hit; an empty
 * list matches nothing.
 */
#include "player/DriveyDetectSettings.h"

namespace sv {

bool DriveyDetectSettings::Matches(std::string_view lowerName, const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (lowerName.find(word) != std::string_view::npos) return true;
  return false;
}

}  // namespace sv
