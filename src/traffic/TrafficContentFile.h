#pragma once
// The traffic's content, read with the content reader:
//   content/traffic/cars.json     the car templates (the police car first)
//   content/traffic/drivers.json  the driver name tables
//   content/traffic/traffic.json  the runtime's settings and effect names
// Each is checked whole; a file at fault is reported in one log line and its defaults stand (no cars
// without templates, no names without tables, the built-in settings).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "traffic/TrafficCarTemplate.h"
#include "traffic/TrafficRuntimeSettings.h"

namespace sv {

class TrafficLaneManagerRuntime;

struct DriverNames {
  std::vector<std::string> Forenames;
  std::vector<bool> IsMale;  ///< One per forename.
  std::vector<std::string> Surnames;
};

/// Names of the damage and spark effects the cars show; empty for none.
struct TrafficEffects {
  std::string Spark;
  std::string Smoke;
  std::string Fire;
  std::string Explosion;
};

class TrafficContentFile {
 public:
  /// Each returns "" on success, else "<label>: <place>: <what is wrong>" (and leaves `out` alone).
  static std::string ParseCars(std::string_view text, std::string_view label, std::vector<TrafficCarTemplate>& out);
  static std::string ParseDrivers(std::string_view text, std::string_view label, DriverNames& out);
  static std::string ParseSettings(std::string_view text, std::string_view label, TrafficRuntimeSettings& settings,
                                   TrafficEffects& effects);
  /// Reads the three files of `folder` and says what is wrong with them, one line each (for the content
  /// checker); empty when they are sound.
  static std::vector<std::string> CheckFolder(const std::filesystem::path& folder);
  /// Reads the three files from `folder` into the runtime's authored fields; false (each fault logged)
  /// when any could not be read.
  static bool LoadInto(TrafficLaneManagerRuntime& runtime, const std::filesystem::path& folder);
};

}  // namespace sv
