/*
 * Maps each record type to its stored class name and to a table pairing field names with member
 * pointers. Generic code asks RecordLayout for the table and visits each entry's pointer to read
 * or set that field on a record, so it needs no code per record.
 */
#pragma once
// The serialised shape of each save record: its class name and its fields in stored order. The codec
// and the save tool both walk these tables, so a field is named in exactly one place.

#include <array>
#include <span>
#include <string_view>
#include <variant>

#include "persistence/AnalyticsStore.h"
#include "persistence/SettingsStore.h"

namespace sv {

// The alternative held by the variant tells the codec how to store the field, so a new alternative
// also needs a branch in both Serialize and Deserialize.
template <class Record>
struct RecordField {
  std::string_view name;
  std::variant<bool Record::*, int32_t Record::*, float Record::*, ControlMethods Record::*> member;
};

// Left undefined, so using a record type that has no specialisation fails to compile.
template <class Record>
struct RecordLayout;

template <>
struct RecordLayout<SettingsStore> {
  using R = SettingsStore;
  static constexpr std::string_view ClassName = "SettingsStore";
  static std::span<const RecordField<R>> Fields() {
    // The array is static, so the returned span stays valid. Keep the count equal to the rows: too
    // many rows fail to compile, but too few leave entries with an empty name and a null member
    // pointer.
    static constexpr std::array<RecordField<R>, 6> fields{{
        {"SoundEnabled", &R::SoundEnabled},
        {"MusicEnabled", &R::MusicEnabled},
        {"HeartrateSoundEnabled", &R::HeartrateSoundEnabled},
        {"ControlMethod", &R::ControlMethod},
        {"IsRightHanded", &R::IsRightHanded},
        {"RotationSensitivity", &R::RotationSensitivity},
    }};
    return fields;
  }
};

template <>
struct RecordLayout<AnalyticsStore> {
  using R = AnalyticsStore;
  // Written as the root object's class name and compared on reading, so changing it makes existing
  // records fail to load.
  static constexpr std::string_view ClassName = "AnalyticsStore";
  static std::span<const RecordField<R>> Fields() {
    // Row order is the order of writing. Reading goes by these strings, so renaming one makes
    // older records fail as missing that member.
    static constexpr std::array<RecordField<R>, 19> fields{{
        {"TotalPlays", &R::TotalPlays},
        {"TotalPlayTime", &R::TotalPlayTime},
        {"TotalLaunches", &R::TotalLaunches},
        {"TotalCompleted", &R::TotalCompleted},
        {"TotalFailed", &R::TotalFailed},
        {"TotalSkipped", &R::TotalSkipped},
        {"TotalRetries", &R::TotalRetries},
        {"LastSelectedVehicleID", &R::LastSelectedVehicleID},
        {"TotalLevelsUnlocked", &R::TotalLevelsUnlocked},
        {"TotalJobsCompleted", &R::TotalJobsCompleted},
        {"TotalJobsFailed", &R::TotalJobsFailed},
        {"MileageVehicle0", &R::MileageVehicle0},
        {"MileageVehicle1", &R::MileageVehicle1},
        {"MileageVehicle2", &R::MileageVehicle2},
        {"MileageVehicle3", &R::MileageVehicle3},
        {"HasSeenIntroTutorial", &R::HasSeenIntroTutorial},
        {"HasSelectedControls", &R::HasSelectedControls},
        {"PreviousMissionCompleted", &R::PreviousMissionCompleted},
        {"MissionsCompletedInRow", &R::MissionsCompletedInRow},
    }};
    return fields;
  }
};

}  // namespace sv
