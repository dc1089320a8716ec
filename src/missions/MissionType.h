#pragma once
// The kind of emergency a job is; the value is what job files and tools store.

namespace sv {

enum class MissionType : int {
  ACCIDENT_INJURED = 0,
  SICK = 1,
  CRIME_INJURED = 2,
  FIRE_INJURED = 3,
  INDOORS = 4,
  INDOORSFIRE = 5,
  DOUBLE = 6,
};
inline constexpr int MissionTypeCount = 7;

}  // namespace sv
