/*
 * Finds the maps by their city layout files, then loads each map's layout, road graph and places
 * and checks them against one another. The set of map names goes on to a second pass, which takes
 * the game's own map list and compares each listed spawn point with the map's place "spawn/0".
 * That pass runs last and stays quiet about a places file that does not load, since the first has
 * reported it.
 */
#include "MapContentCheck.h"

#include <cmath>
#include <set>

#include "maps/CityLayoutFile.h"
#include "maps/MapCheck.h"
#include "maps/MapPlacesFile.h"
#include "maps/RoadGraphFile.h"
#include "platform/math/Mathf.h"
#include "world/WorldContent.h"

namespace sv {

namespace {

void CheckSpawns(ContentCheckContext& context, const std::set<std::string>& maps) {
  std::string error;
  const std::optional<WorldContent> content = WorldContent::Load(context.Root(), error);
  if (!content) return;  // the screens' own check reports it
  for (size_t i = 0; i < content->maps.size(); ++i) {
    const MapSpec& spec = content->maps[i];
    const std::string at = "maps[" + std::to_string(i) + "]";
    if (!maps.count(spec.name)) {
      context.Problem(WorldContent::MapsFile, at + ".name", "unknown reference: no maps/" + spec.name + ".city.json");
      continue;
    }
    const std::string file = "maps/" + spec.name + ".places.json";
    const MapPlacesLoad load = LoadMapPlacesFile(context.Path(file));
    if (!load.Ok()) continue;
    const MapPlace* spawn = load.Places->Find("spawn/0");
    if (!spawn) continue;
    // Measured on the ground, leaving out height: 0.6 off in x and 0.9 in z gives about 1.08,
    // which is reported. The facing may differ by up to 2 either way.
    const float gap = std::hypot(spawn->Position.x - spec.spawnPosition.x, spawn->Position.z - spec.spawnPosition.z);
    if (gap > 1.0f || std::fabs(Mathf::DeltaAngle(spawn->Facing, spec.spawnEulerAngles.y)) > 2.0f)
      context.Problem(WorldContent::MapsFile, at + ".spawnPosition", "differs from \"spawn/0\" of " + file);
  }
}

}  // namespace

void CheckMapContent(ContentCheckContext& context) {
  std::set<std::string> maps;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(context.Path("maps"), ec)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".city.json";
    // The name must be longer than the suffix, so a bare ".city.json" gives no map with an empty
    // name. "Wrenfield.city.json" has 19 characters, less 10 for the suffix, which leaves
    // "Wrenfield".
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      maps.insert(name.substr(0, name.size() - suffix.size()));
  }
  if (ec) context.Problem("maps", "$", "the maps folder cannot be read");
  for (const std::string& map : maps) {
    const MapFileNames files{"maps/" + map + ".city.json", "maps/" + map + ".roads.json", "maps/" + map + ".places.json"};
    const CityLayoutLoad layout = LoadCityLayoutFile(context.Path(files.Layout));
    const RoadGraphLoad roads = LoadRoadGraphFile(context.Path(files.Roads));
    const MapPlacesLoad places = LoadMapPlacesFile(context.Path(files.Places));
    for (const std::string* error : {&layout.Error, &roads.Error, &places.Error})
      if (!error->empty()) context.ReaderError(*error);
    // The joint check needs all three files; a map that lacks one is passed over and the next
    // still runs.
    if (!layout.Ok() || !roads.Ok() || !places.Ok()) continue;
    for (const MapProblem& p : CheckMap(*layout.Layout, *roads.Graph, *places.Places, files))
      context.Problem(p.File, p.Place, p.What);
  }
  CheckSpawns(context, maps);
}

}  // namespace sv
