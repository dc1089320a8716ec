/*
 * Reads and checks the content files in a fixed order: the world layout and its roles, the button
 * table, the vehicle roster, three files for each map, then the people. One error string runs
 * through these steps, and the first failure keeps the later ones from running. ReadWith joins
 * reading a file with a parser that returns its error text, empty for success. The fire effects
 * come last and cannot fail the load.
 */
#include "world/GameContent.h"

#include <fstream>
#include <sstream>

#include "fire/FireEffectsFile.h"
#include "input/ButtonMapFile.h"
#include "maps/MapPlacesFile.h"
#include "maps/RoadGraphFile.h"
#include "world/InterfaceBinder.h"

namespace sv {
namespace {

/// A content file's text; false when it cannot be read (the error then says so).
bool ReadText(const std::filesystem::path& contentDir, const std::string& name, std::string& text,
              std::string& error) {
  // Binary mode hands the parser the bytes as they are, without newline translation.
  std::ifstream in(contentDir / name, std::ios::binary);
  std::ostringstream all;
  // An empty file sets the fail bit on the output stream only, not on `in`. It therefore counts as
  // read, and the parser decides about the empty text.
  if (in) all << in.rdbuf();
  if (!in || in.bad()) {
    error = name + ": the file cannot be read";
    return false;
  }
  text = all.str();
  return true;
}

// `parse` takes the text and the file's name and returns an error, empty when all is well. That
// result overwrites `error`, so a success also clears it. An unreadable file never reaches the
// parser.
template <class Load>
bool ReadWith(const std::filesystem::path& contentDir, const std::string& name, Load parse,
              std::string& error) {
  std::string text;
  if (!ReadText(contentDir, name, text, error)) return false;
  error = parse(text, name);
  return error.empty();
}

}  // namespace

std::optional<GameContent> GameContent::Load(const std::filesystem::path& contentDir, std::string& error) {
  GameContent content;
  std::optional<WorldContent> world = WorldContent::Load(contentDir, error);
  if (!world) return std::nullopt;
  content.World = std::move(*world);
  // CheckRoles already starts its errors with "content: ", so this returns directly instead of
  // passing through the prefixing at the end.
  error = InterfaceBinder::CheckRoles(content.World);
  if (!error.empty()) return std::nullopt;
  // The other files name themselves in their errors the same way: by their path below the content folder.
  const bool read = ReadWith(
                        contentDir, "ButtonMap.json",
                        [&](const std::string& text, const std::string& name) {
                          ButtonMapLoad load = ParseButtonMap(text, name);
                          // Moved even after a failed parse, which does no harm: the returned
                          // error discards the whole content.
                          content.ButtonMap = std::move(load.Map);
                          return load.Error;
                        },
                        error) &&
                    ReadWith(
                        contentDir, "vehicles.json",
                        [&](const std::string& text, const std::string& name) {
                          VehicleRosterLoad load = ParseVehicleRoster(text, name);
                          content.Roster = std::move(load.Vehicles);
                          return load.Error;
                        },
                        error);
  // Each map's town, read and checked with the rest so a bad file stops the game before anything is built.
  for (size_t i = 0; read && i < content.World.maps.size(); ++i) {
    // A map named "harbour" reads maps/harbour.city.json, then .roads.json and .places.json. Each
    // success appends one element, so Cities[i], Roads[i] and Places[i] all belong to maps[i].
    const bool town = ReadWith(
        contentDir, "maps/" + content.World.maps[i].name + ".city.json",
        [&](const std::string& text, const std::string& name) {
          CityLayoutLoad load = ParseCityLayout(text, name);
          if (load.Ok()) content.Cities.push_back(std::move(*load.Layout));
          return load.Error;
        },
        error);
    // The loop must stop here: the next ReadWith would overwrite `error`, and a good file would
    // wipe out the message of the bad one.
    if (!town) break;
    const bool roads = ReadWith(
        contentDir, "maps/" + content.World.maps[i].name + ".roads.json",
        [&](const std::string& text, const std::string& name) {
          RoadGraphLoad load = ParseRoadGraph(text, name);
          if (load.Ok()) content.Roads.push_back(std::move(*load.Graph));
          return load.Error;
        },
        error);
    if (!roads) break;
    const bool places = ReadWith(
        contentDir, "maps/" + content.World.maps[i].name + ".places.json",
        [&](const std::string& text, const std::string& name) {
          MapPlacesLoad load = ParseMapPlaces(text, name);
          if (load.Ok()) content.Places.push_back(std::move(*load.Places));
          return load.Error;
        },
        error);
    if (!places) break;
  }
  if (read && error.empty()) {
    PeopleLibraryLoad people = PeopleLibrary::Load(contentDir);
    content.People = std::move(people.Library);
    error = people.Error;
    // Named below the content folder, like every other file.
    const std::string folder = (contentDir / "").string();
    // rfind from position 0 tests for a prefix. With the folder "data" the prefix is "data/", so
    // "data/people.json: ..." becomes "people.json: ...", and an error that starts differently
    // stays whole.
    if (error.rfind(folder, 0) == 0) error.erase(0, folder.size());
  }
  if (!error.empty()) {
    error = "content: " + error;
    return std::nullopt;
  }
  // Only the effects are taken from the result, so a fault in this file does not refuse the
  // content.
  content.Fire = LoadFireEffectsFile(contentDir / "fire" / "effects.json").Effects;
  return content;
}

}  // namespace sv
