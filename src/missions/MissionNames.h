#pragma once
// The names under which job files store the kinds of steps, emergencies and tools: the enumeration
// members' own names ("AmbulanceDestination", "ACCIDENT_INJURED", "MED_KIT").

#include <optional>
#include <string_view>

#include "missions/MissionComponent.h"
#include "missions/MissionType.h"
#include "state/FPSToolType.h"

namespace sv {

std::string_view ComponentTypeName(MissionComponent::ComponentType type);
std::optional<MissionComponent::ComponentType> ComponentTypeNamed(std::string_view name);

std::string_view MissionTypeName(MissionType type);
std::optional<MissionType> MissionTypeNamed(std::string_view name);

std::string_view ToolTypeName(FPSToolType tool);
std::optional<FPSToolType> ToolTypeNamed(std::string_view name);

}  // namespace sv
