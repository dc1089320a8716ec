#pragma once
// Builds the four mini-game panels from interface widgets under a given parent (the in-game screen
// that hosts them). Each panel object is named after its mini-game, carries its component and starts
// hidden; it is centred on the parent's origin (move the panel object to place it). The medical atlas
// is installed on the root above `parent` if it is not there yet.

#include <string>

#include "medical/QTEManager.h"

namespace sv {

class BreakingComponent;
class BreatheComponent;
class GameObject;
class HeartComponent;
class SlidingComponent;

namespace QTEPanels {

/// The names the treatment animations start (the break-free step starts QTEManager::BreakName).
inline constexpr const char* BreatheName = "Breathe";
inline constexpr const char* HeartName = "Heart";
inline constexpr const char* SlidingName = "Sliding";

BreatheComponent* BuildBreathe(GameObject& parent, std::string name = BreatheName);
HeartComponent* BuildHeart(GameObject& parent, std::string name = HeartName);
SlidingComponent* BuildSliding(GameObject& parent, std::string name = SlidingName);
BreakingComponent* BuildBreaking(GameObject& parent, std::string name = std::string(QTEManager::BreakName));
/// All four under their usual names, appended to `manager.QTEs` in that order.
void BuildAll(GameObject& parent, QTEManager& manager);

}  // namespace QTEPanels
}  // namespace sv
