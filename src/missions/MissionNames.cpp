/*
 * Translates between enumeration values and the names stored in job files. Each enumeration has
 * one table in which a name's position is the enumerator's value, and two shared templates read
 * the tables in either direction. The public functions just pair a table with its type.
 */
#include "missions/MissionNames.h"

#include <array>

namespace sv {

namespace {

// Order and spelling are both binding: a moved entry gives a type another's name, and a respelled
// one no longer matches job files that use the present spelling.
constexpr std::array<std::string_view, MissionComponent::ComponentTypeCount> kComponentTypes = {
    "NoType",
    "AmbulanceDestination",
    "FPSDesination",
    "InjuredInfo",
    "HealPerson",
    "MissionInfo",
    "PersonDestination",
    "LoadOntoStretcher",
    "PopPersistantCondition",
    "BackdoorDestination",
    "HospitalDestination",
    "LoadMission",
    "StretcherObstacles",
    "AmbulanceDestructable",
    "EnterInterior",
    "ExitInterior",
    "PlayerDestructable",
};

constexpr std::array<std::string_view, MissionTypeCount> kMissionTypes = {
    "ACCIDENT_INJURED", "SICK", "CRIME_INJURED", "FIRE_INJURED", "INDOORS", "INDOORSFIRE", "DOUBLE",
};

constexpr std::array<std::string_view, 6> kTools = {"STRETCHER", "MED_KIT", "DEFIBRILLATOR",
                                                    "SYRINGE",   "OXYGEN",  "NONE"};

template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // A negative value becomes a huge unsigned number, so the one comparison below catches both ends
  // of the range and gives "?".
  const auto i = static_cast<size_t>(value);
  return i < N ? names[i] : std::string_view("?");
}

template <class E, size_t N>
std::optional<E> Named(const std::array<std::string_view, N>& names, std::string_view name) {
  // The match is exact and case-sensitive. "CRIME_INJURED" is found at i = 2 and becomes
  // MissionType::CRIME_INJURED; an unknown or empty name gives nullopt, and so does the "?" of
  // NameOf.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view ComponentTypeName(MissionComponent::ComponentType type) {
  return NameOf(kComponentTypes, type);
}
std::optional<MissionComponent::ComponentType> ComponentTypeNamed(std::string_view name) {
  return Named<MissionComponent::ComponentType>(kComponentTypes, name);
}

std::string_view MissionTypeName(MissionType type) { return NameOf(kMissionTypes, type); }
std::optional<MissionType> MissionTypeNamed(std::string_view name) {
  return Named<MissionType>(kMissionTypes, name);
}

std::string_view ToolTypeName(FPSToolType tool) { return NameOf(kTools, tool); }
std::optional<FPSToolType> ToolTypeNamed(std::string_view name) { return Named<FPSToolType>(kTools, name); }

}  // namespace sv
