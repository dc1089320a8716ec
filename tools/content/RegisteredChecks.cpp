// The table of content checks. A subsystem whose content lives in content/ adds one entry here: the
// files it reads and the function that reads them (with its own reader) and reports what is wrong.

#include "ContentCheck.h"
#include "JobsContentCheck.h"
#include "MapContentCheck.h"
#include "fire/FireEffectsFile.h"
#include "input/ButtonMapFile.h"
#include "traffic/LaneNetworkFile.h"
#include "traffic/LaneNetworkValidator.h"
#include "traffic/TrafficContentFile.h"
#include "vehicles/VehicleRoster.h"
#include "world/WorldContent.h"

namespace sv {

namespace {

void CheckButtonMap(ContentCheckContext& context) {
  const ButtonMapLoad load = LoadButtonMapFile(context.Path("ButtonMap.json"));
  if (!load.Ok()) context.ReaderError(load.Error);
}

void CheckVehicles(ContentCheckContext& context) {
  const VehicleRosterLoad load = LoadVehicleRosterFile(context.Path("vehicles.json"));
  if (!load.Ok()) context.ReaderError(load.Error);
}

void CheckScreensAndMapList(ContentCheckContext& context) {
  std::string error;
  if (!WorldContent::Load(context.Root(), error)) context.ReaderError(error);
}

void CheckTraffic(ContentCheckContext& context) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(context.Path("traffic"), ec)) {
    const std::string name = entry.path().filename().string();
    if (!MatchesContentPattern("*.lanes.json", name)) continue;
    const LaneNetworkLoad load = LaneNetworkFile::Load(entry.path());
    if (!load.Ok()) {
      context.ReaderError(load.Error);
      continue;
    }
    // "road 12 lane 3: leads nowhere": the lane is the place.
    for (const std::string& fault : LaneNetworkValidator::Check(*load.Network)) {
      const size_t colon = fault.find(": ");
      context.Problem("traffic/" + name, colon == std::string::npos ? "$" : fault.substr(0, colon),
                      colon == std::string::npos ? fault : fault.substr(colon + 2));
    }
  }
  for (const std::string& error : TrafficContentFile::CheckFolder(context.Path("traffic"))) context.ReaderError(error);
}

void CheckFireEffects(ContentCheckContext& context) {
  const FireEffectsLoad load = LoadFireEffectsFile(context.Path("fire/effects.json"));
  if (!load.Ok()) context.ReaderError(load.Error);
}

}  // namespace

std::vector<RegisteredCheck> RegisteredChecks() {
  return {
      {"maps", {"maps/*.city.json", "maps/*.roads.json", "maps/*.places.json"}, CheckMapContent},
      {"controls", {"ButtonMap.json"}, CheckButtonMap},
      {"vehicles", {"vehicles.json"}, CheckVehicles},
      {"screens", {WorldContent::LayoutFile, WorldContent::MapsFile}, CheckScreensAndMapList},
      {"traffic", {"traffic/*.lanes.json", "traffic/cars.json", "traffic/drivers.json", "traffic/traffic.json"},
       CheckTraffic},
      {"fire", {"fire/effects.json"}, CheckFireEffects},
      // The maps' job folders are found through maps.json; the pattern claims the shared file.
      {"jobs", {"jobs/jobs.json"}, CheckJobsContent},
  };
}

}  // namespace sv
