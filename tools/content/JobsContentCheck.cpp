/*
 * Checks the job settings, then takes the map list from the world content and checks each map's
 * job folder. For a map, the jobs in its sets are loaded first and their names collected; each job
 * is then tested against the map's places, roads and layout. Last, the folder itself is walked,
 * and the collected names show which job files belong to no set.
 */
#include "JobsContentCheck.h"

#include <set>

#include "maps/CityLayoutFile.h"
#include "maps/MapPlacesFile.h"
#include "maps/RoadGraphFile.h"
#include "missions/AmbulanceMission.h"
#include "missions/JobPlaces.h"
#include "missions/JobSettingsFile.h"
#include "missions/MapJobsFile.h"
#include "world/WorldContent.h"

namespace sv {

namespace {

void CheckMapJobs(ContentCheckContext& context, const std::string& map) {
  const std::string folder = "jobs/" + map;
  const MapJobsLoad load = LoadMapJobs(context.Path(folder));
  for (const std::string& error : load.Errors) context.ReaderError(error);
  std::set<std::string> listed;
  for (const MapJobSet& set : load.Sets)
    for (const auto& job : set.Jobs) listed.insert(job->name);

  const MapPlacesLoad places = LoadMapPlacesFile(context.Path("maps/" + map + ".places.json"));
  const RoadGraphLoad roads = LoadRoadGraphFile(context.Path("maps/" + map + ".roads.json"));
  const CityLayoutLoad town = LoadCityLayoutFile(context.Path("maps/" + map + ".city.json"));
  // A broken map file is the maps' check to report.
  if (places.Ok())
    for (const MapJobSet& set : load.Sets)
      for (const auto& job : set.Jobs) {
        std::vector<JobProblem> problems;
        // Each test needs the places plus one more file, so a broken road graph still lets the
        // flames be checked. This one assigns the list and the next appends to it, so their order
        // matters.
        if (roads.Ok()) problems = CheckJobOnMap(*job, *places.Places, *roads.Graph);
        if (town.Ok())
          for (JobProblem& p : CheckJobFlames(*job, *places.Places, *town.Layout))
            problems.push_back(std::move(p));
        for (const JobProblem& p : problems)
          context.Problem(folder + "/" + job->name + ".json", p.place, p.what);
      }

  // A folder that cannot be opened gives an empty walk here, not an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(context.Path(folder), ec)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".json" || file == "sets.json") continue;
    const std::string job = entry.path().stem().string();
    // A job that failed its own check was reported above.
    const bool failed = std::any_of(load.Errors.begin(), load.Errors.end(), [&](const std::string& e) {
      return e.find("/" + file + ":") != std::string::npos;
    });
    if (!listed.count(job) && !failed)
      context.Problem(folder + "/" + file, "$", "the job is in no set of sets.json");
  }
}

}  // namespace

void CheckJobsContent(ContentCheckContext& context) {
  const JobSettingsLoad settings = LoadJobSettingsFile(context.Path("jobs/jobs.json"));
  if (!settings.Ok()) context.ReaderError(settings.Error);
  std::string error;
  const std::optional<WorldContent> world = WorldContent::Load(context.Root(), error);
  if (!world) return;  // the screens' check reports it
  for (const MapSpec& map : world->maps) CheckMapJobs(context, map.name);
}

}  // namespace sv
