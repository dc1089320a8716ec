#pragma once
// A job as a content file, `content/jobs/<Map>/<job>.json`; the job's name is the file's name:
//
//   { "version": 1,
//     "description": "[FF0000]Crash[-] on Raffles Road!\n[c][333333]Two cars, one driver hurt.",
//     "promptAudioSeed": 12,
//     "missionComponents": [
//       {"type": "MissionInfo", "missionType": "ACCIDENT_INJURED", "duration": 150, "peopleToSave": 1,
//        "componentReferences": [{"name": "Patient", "index": 1}]},
//       {"type": "InjuredInfo", "Human": "site/accident/3/patient/0", "Tool": "MED_KIT"},
//       {"type": "LoadMission", "missionObject": {"patients": [{"place": "site/accident/3/patient/0"}]}},
//       {"type": "AmbulanceDestination", "setDestination": "site/accident/3"}, ... ] }
//
// Each step is stored with its kind's name and its fields (MissionComponentFields.h). The file is
// checked whole: every kind known, MissionInfo first, every step name in its table and pointing at the
// right kind, each patient set up in the scene, conditions dropped only after one was left, an interior
// left only after one was entered, and one hospital run per person to save. Map places are checked
// against the map by the content checker.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "missions/AmbulanceMission.h"

namespace sv {

inline constexpr int kAmbulanceMissionVersion = 1;

struct AmbulanceMissionLoad {
  std::shared_ptr<AmbulanceMission> Mission;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks a job file; logs the error once on failure.
AmbulanceMissionLoad LoadAmbulanceMissionFile(const std::filesystem::path& file);
/// The same on text already read; the job is called `name`. Logs nothing.
AmbulanceMissionLoad ParseAmbulanceMission(std::string_view text, std::string_view fileLabel,
                                           std::string name);
/// The job as its file's JSON text.
std::string AmbulanceMissionToJson(const AmbulanceMission& mission);

}  // namespace sv
