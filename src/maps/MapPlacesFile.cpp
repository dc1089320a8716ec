/*
 * Reads a map's places from JSON and writes them back. Both loaders hand the parsed root to
 * ReadPlaces, which checks each field as it goes and reports a bad one through Fail; the result
 * reaches the caller only when the error text is empty. Writing goes the other way through
 * ContentNode, one place to a line.
 */
#include "maps/MapPlacesFile.h"

#include <cmath>
#include <sstream>

#include "platform/content/ContentNode.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

constexpr float kPositionLimit = 10000.0f;

MapPlaces ReadPlaces(const ContentValue& root) {
  root.OnlyKeys({"version", "map", "places"});
  root["version"].Int(kMapPlacesVersion, kMapPlacesVersion);
  MapPlaces places;
  places.MapName = root["map"].String();
  const std::vector<ContentValue> items = root["places"].Items();
  for (const ContentValue& v : items) {
    v.OnlyKeys({"name", "position", "facing", "size", "street", "link"});
    MapPlace p;
    p.Name = v["name"].String();
    if (!IsPlaceName(p.Name)) v["name"].Fail("expected segments joined by \"/\"");
    p.Position = v["position"].Vec3(kPositionLimit);
    p.Facing = v.Float("facing", 0.0f, 0.0f, 360.0f);
    if (auto size = v.Find("size")) {
      const std::vector<ContentValue> n = size->Items(3, 3);
      p.Size = {n[0].Float(0.01f, 1000.0f), n[1].Float(0.01f, 1000.0f), n[2].Float(0.01f, 1000.0f)};
    }
    p.Street = v.String("street", "");
    p.Link = v.String("link", "");
    // Add refuses a name it already holds, so its result doubles as the check for duplicates.
    if (!places.Add(p)) v["name"].Fail("the name \"" + p.Name + "\" is used twice");
  }
  // Links wait for a second pass because a place may link to one further down the list. Add
  // appended one place per item, so index i means the same entry in both lists.
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& link = places.All()[i].Link;
    if (!link.empty() && !places.Find(link)) items[i]["link"].Fail("no place is named \"" + link + "\"");
  }
  return places;
}

// Rounds in double so the text stays short: 1.234f becomes 123.4, then 123, then 1.23, where a
// float widened afterwards would print its stray digits.
double Cm(float metres) { return std::round(static_cast<double>(metres) * 100.0) / 100.0; }

}  // namespace

bool IsPlaceName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  char previous = 0;
  for (char c : name) {
    // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 letters, would
    // otherwise be negative and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || (c == '/' && previous == '/')) return false;
    previous = c;
  }
  return true;
}

MapPlacesLoad ParseMapPlaces(std::string_view text, std::string_view fileLabel) {
  MapPlacesLoad load;
  MapPlaces places;
  load.Error = ReadContent(text, fileLabel, [&](const ContentValue& root) { places = ReadPlaces(root); });
  if (load.Ok()) load.Places = std::move(places);
  return load;
}

MapPlacesLoad LoadMapPlacesFile(const std::filesystem::path& file) {
  MapPlacesLoad load;
  MapPlaces places;
  load.Error = ReadContentFile(file, [&](const ContentValue& root) { places = ReadPlaces(root); });
  if (load.Ok()) {
    load.Places = std::move(places);
  } else {
    Log::Error("maps: " + load.Error);
  }
  return load;
}

std::string MapPlacesToJson(const MapPlaces& places) {
  std::ostringstream out;
  out << "{\n \"version\": " << kMapPlacesVersion << ",\n \"map\": " << ContentNode(places.MapName).Dump(-1)
      << ",\n \"places\": [";
  bool first = true;
  for (const MapPlace& p : places.All()) {
    ContentNode n = ContentNode::Object();
    n.Set("name", p.Name);
    n.Set("position", ContentNode::Array().Push(Cm(p.Position.x)).Push(Cm(p.Position.y)).Push(Cm(p.Position.z)));
    n.Set("facing", Cm(p.Facing));
    n.Set("size", ContentNode::Array().Push(Cm(p.Size.x)).Push(Cm(p.Size.y)).Push(Cm(p.Size.z)));
    if (!p.Street.empty()) n.Set("street", p.Street);
    if (!p.Link.empty()) n.Set("link", p.Link);
    out << (first ? "\n  " : ",\n  ") << n.Dump(-1);
    first = false;
  }
  // With no places the bracket closes at once, giving "[]".
  out << (first ? "]\n}\n" : "\n ]\n}\n");
  return out.str();
}

}  // namespace sv
