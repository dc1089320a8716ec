// The table of content checks. A subsystem whose content lives in content/ adds one entry here: the
// files it reads and the function that reads them (with its own reader) and reports what is wrong.

#include "ContentCheck.h"
#include "MapContentCheck.h"
#include "input/ButtonMapFile.h"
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

}  // namespace

std::vector<RegisteredCheck> RegisteredChecks() {
  return {
      {"maps", {"maps/*.city.json", "maps/*.roads.json", "maps/*.places.json"}, CheckMapContent},
      {"controls", {"ButtonMap.json"}, CheckButtonMap},
      {"vehicles", {"vehicles.json"}, CheckVehicles},
      {"screens", {WorldContent::LayoutFile, WorldContent::MapsFile}, CheckScreensAndMapList},
  };
}

}  // namespace sv
