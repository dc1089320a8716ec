#pragma once
// The player's progress and statistics record. The field order belongs to the stored form.

#include <cstdint>

namespace sv {

struct AnalyticsStore {
  int32_t TotalPlays = 0;
  float TotalPlayTime = 0.0f;  ///< seconds
  int32_t TotalLaunches = 0;
  int32_t TotalCompleted = 0;
  int32_t TotalFailed = 0;
  int32_t TotalSkipped = 0;
  int32_t TotalRetries = 0;
  int32_t LastSelectedVehicleID = 0;
  int32_t TotalLevelsUnlocked = 1;
  int32_t TotalJobsCompleted = 0;
  int32_t TotalJobsFailed = 0;
  float MileageVehicle0 = 0.0f;  ///< miles
  float MileageVehicle1 = 0.0f;
  float MileageVehicle2 = 0.0f;
  float MileageVehicle3 = 0.0f;
  bool HasSeenIntroTutorial = false;
  bool HasSelectedControls = false;
  bool PreviousMissionCompleted = false;
  int32_t MissionsCompletedInRow = 0;

  bool operator==(const AnalyticsStore&) const = default;
};

}  // namespace sv
