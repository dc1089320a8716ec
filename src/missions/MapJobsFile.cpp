/*
 * Loads a map's jobs in two stages. The set list is read and checked as a whole first, and a fault
 * there ends the load with no sets. The job files are then loaded one by one, where a bad file
 * costs only its own job. Errors can therefore be filled, and Ok() false, while Sets still holds
 * playable jobs.
 */
#include "missions/MapJobsFile.h"

#include <cctype>
#include <set>

#include "missions/AmbulanceMission.h"
#include "missions/AmbulanceMissionFile.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

struct SetEntry {
  std::string name;
  std::vector<std::string> jobs;
};

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// bytes outside ASCII.
bool IsJobName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

}  // namespace

MapJobsLoad LoadMapJobs(const std::filesystem::path& directory) {
  MapJobsLoad load;
  std::vector<SetEntry> entries;
  const std::string error = ReadContentFile(directory / "sets.json", [&](const ContentValue& root) {
    root.OnlyKeys({"version", "map", "sets"});
    root["version"].Int(kMapJobsVersion, kMapJobsVersion);
    load.MapName = root["map"].String();
    // Both sets span the whole file, so a job repeated within one set is refused as well as one
    // shared by two.
    std::set<std::string> setNames, jobNames;
    for (const ContentValue& s : root["sets"].Items(1, 64)) {
      s.OnlyKeys({"name", "jobs"});
      SetEntry entry{s["name"].String(), {}};
      if (!setNames.insert(entry.name).second)
        s["name"].Fail("the set \"" + entry.name + "\" is listed twice");
      for (const ContentValue& j : s["jobs"].Items(1, 256)) {
        std::string job = j.String();
        // Names become file names: nothing that could leave the folder.
        if (!IsJobName(job)) j.Fail("a job name is letters, digits, '-' and '_'");
        if (!jobNames.insert(job).second) j.Fail("the job \"" + job + "\" is in two sets");
        entry.jobs.push_back(std::move(job));
      }
      entries.push_back(std::move(entry));
    }
  });
  if (!error.empty()) {
    Log::Error("missions: " + error);
    load.Errors.push_back(error);
    return load;
  }
  for (const SetEntry& entry : entries) {
    MapJobSet set{entry.name, {}};
    for (const std::string& job : entry.jobs) {
      AmbulanceMissionLoad one = LoadAmbulanceMissionFile(directory / (job + ".json"));
      if (one.Ok()) {
        set.Jobs.push_back(std::move(one.Mission));
      } else {
        load.Errors.push_back(one.Error);
      }
    }
    // Dropping empty sets means that each set handed on has at least one job.
    if (!set.Jobs.empty()) load.Sets.push_back(std::move(set));
  }
  return load;
}

}  // namespace sv
