#pragma once
// The jobs of one map: `content/jobs/<Map>/sets.json` groups the job files beside it into sets of
// alternatives, taken in turn by the job driver:
//
//   { "version": 1, "map": "Wrenfield",
//     "sets": [ {"name": "accidents", "jobs": ["accident-raffles-road", "accident-museum-row"]} ] }
//
// Each job name is a file `<name>.json` in the same folder. A job file that fails its check is left
// out of its set with its error logged, and a set left empty is dropped: the other jobs still play.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sv {

class AmbulanceMission;

inline constexpr int kMapJobsVersion = 1;

struct MapJobSet {
  std::string Name;
  /// Writable until the world has bound them to the map's scene.
  std::vector<std::shared_ptr<AmbulanceMission>> Jobs;
};

struct MapJobsLoad {
  std::string MapName;
  std::vector<MapJobSet> Sets;
  /// Every fault found, one "<file>: <place>: <what is wrong>" line each; empty when all is well.
  std::vector<std::string> Errors;
  bool Ok() const { return Errors.empty(); }
};

/// Reads `directory`/sets.json and every job it names; logs each error once.
MapJobsLoad LoadMapJobs(const std::filesystem::path& directory);

}  // namespace sv
