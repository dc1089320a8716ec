/*
 * Reads a city layout from JSON with strict checks and writes one back. Loading a file passes its
 * text to the parser, which walks the document once through a checker. The checker holds on to the
 * first fault, after which its reads return zeros or null, so the reading code runs straight on
 * without testing every step. A layout is handed out only if no fault was found, never half
 * filled. The writer must keep using the same keys and nesting as the reader.
 */
#include "world/CityLayout.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace sv {

namespace {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

/// Walks a document and keeps the first fault: where it is and what is wrong.
class Checker {
 public:
  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }

  // Later faults are dropped, since they are often just consequences of the first.
  void Fail(const std::string& place, const std::string& what) {
    if (error.empty()) error = place + ": " + what;
  }

  // The pointer leads into the document and is good only while that lives. Null means an earlier
  // fault, a value that is not an object, or an absent key; the last is a fault only when the key
  // is required.
  const json* Member(const json& object, const std::string& place, const char* key, bool required = true) {
    if (Failed()) return nullptr;
    if (!object.is_object()) {
      Fail(place, "expected an object");
      return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
      if (required) Fail(place, std::string("missing \"") + key + "\"");
      return nullptr;
    }
    return &*it;
  }

  // Returns 0 on a fault, even where 0 lies outside the range, so a result means something only
  // while nothing has failed.
  float Number(const json& object, const std::string& place, const char* key, float min, float max) {
    const json* v = Member(object, place, key);
    if (!v) return 0.0f;
    return CheckNumber(*v, place + "." + key, min, max);
  }

  float CheckNumber(const json& v, const std::string& place, float min, float max) {
    if (Failed()) return 0.0f;
    if (!v.is_number()) {
      Fail(place, "expected a number");
      return 0.0f;
    }
    const double d = v.get<double>();
    // Both ends are allowed. The test is made in double, before narrowing, and the finite check is
    // needed because NaN would pass both comparisons.
    if (!std::isfinite(d) || d < min || d > max) {
      std::ostringstream s;
      s << "must be between " << min << " and " << max;
      Fail(place, s.str());
      return 0.0f;
    }
    return static_cast<float>(d);
  }

  // The result has `count` entries even after a fault, so callers can index it without looking
  // first.
  std::vector<float> Numbers(const json& v, const std::string& place, size_t count, float min, float max) {
    std::vector<float> out(count, 0.0f);
    if (Failed()) return out;
    if (!v.is_array() || v.size() != count) {
      Fail(place, "expected an array of " + std::to_string(count) + " numbers");
      return out;
    }
    for (size_t i = 0; i < count; ++i)
      out[i] = CheckNumber(v[i], place + "[" + std::to_string(i) + "]", min, max);
    return out;
  }

  Vector2 Point(const json& object, const std::string& place, const char* key, float limit) {
    const json* v = Member(object, place, key);
    if (!v) return {};
    auto n = Numbers(*v, place + "." + key, 2, -limit, limit);
    return {n[0], n[1]};
  }

  // Also refuses a rectangle with no width or no height, not only a reversed one.
  CityRect Rect(const json& object, const std::string& place, float limit) {
    CityRect r{Point(object, place, "min", limit), Point(object, place, "max", limit)};
    if (!Failed() && (r.Min.x >= r.Max.x || r.Min.y >= r.Max.y))
      Fail(place, "\"min\" must lie below \"max\"");
    return r;
  }

  // The size is checked before any entry is read, which bounds the work a huge list can cause.
  const json* Array(const json& object, const std::string& place, const char* key, size_t maxCount) {
    const json* v = Member(object, place, key);
    if (!v) return nullptr;
    if (!v->is_array()) {
      Fail(place + "." + key, "expected an array");
      return nullptr;
    }
    if (v->size() > maxCount) {
      Fail(place + "." + key, "more than " + std::to_string(maxCount) + " entries");
      return nullptr;
    }
    return v;
  }

 private:
  std::string error;
};

// Bounds the length of a road, which is a distance and not a position, so the ground's limit does
// not apply.
constexpr float kMaxExtent = 5000.0f;

// The order of reading matters: the ground size sets the limit for every later position, and the
// blocks must be in before the hospital's bay is checked against them. `out` may be left partly
// filled after a fault, so the caller must ask the checker before using it.
void ReadLayout(const json& doc, Checker& c, CityLayout& out) {
  const std::string root = "$";
  if (!doc.is_object()) {
    c.Fail(root, "expected an object");
    return;
  }
  if (const json* v = c.Member(doc, root, "version")) {
    // The type is tested first, so a version written with a decimal point is refused even if its
    // value is equal.
    if (!v->is_number_integer() || v->get<int64_t>() != kCityLayoutVersion)
      c.Fail(root + ".version", "expected " + std::to_string(kCityLayoutVersion));
  }
  if (const json* v = c.Member(doc, root, "name")) {
    if (!v->is_string() || v->get<std::string>().empty())
      c.Fail(root + ".name", "expected a non-empty string");
    else
      out.Name = v->get<std::string>();
  }
  out.Seed = static_cast<uint32_t>(c.Number(doc, root, "seed", 0.0f, 4294967295.0f));
  if (const json* g = c.Member(doc, root, "ground"))
    out.GroundSize = c.Number(*g, root + ".ground", "size", 100.0f, 10000.0f);
  if (const json* p = c.Member(doc, root, "pavement"))
    out.KerbHeight = c.Number(*p, root + ".pavement", "kerbHeight", 0.0f, 0.5f);
  // Positions are measured from the ground's centre, so half its edge is the furthest allowed: a
  // ground of 4496 accepts -2248 to 2248. If the ground size was faulty this value does not
  // matter, as the checker has already stopped accepting reads.
  const float limit = out.GroundSize * 0.5f;
  out.Origin = c.Point(doc, root, "origin", limit);

  if (const json* roads = c.Array(doc, root, "roads", 1000)) {
    // Stops at the first fault, since nothing read after it would be kept.
    for (size_t i = 0; i < roads->size() && !c.Failed(); ++i) {
      const json& r = (*roads)[i];
      const std::string place = root + ".roads[" + std::to_string(i) + "]";
      CityRoad road;
      road.Center = c.Point(r, place, "center", limit);
      road.Length = c.Number(r, place, "length", 1.0f, kMaxExtent);
      road.Width = c.Number(r, place, "width", 2.0f, 40.0f);
      // Exactly \"x\" or \"z\" is accepted; a value of another type compares unequal to both and
      // ends in the same fault.
      if (const json* axis = c.Member(r, place, "axis")) {
        if (*axis == "x")
          road.AlongX = true;
        else if (*axis != "z")
          c.Fail(place + ".axis", "expected \"x\" or \"z\"");
      }
      out.Roads.push_back(road);
    }
  }
  if (const json* junctions = c.Array(doc, root, "junctions", 1000)) {
    for (size_t i = 0; i < junctions->size() && !c.Failed(); ++i) {
      const std::string place = root + ".junctions[" + std::to_string(i) + "]";
      CityJunction j;
      j.Center = c.Point((*junctions)[i], place, "center", limit);
      j.Size = c.Number((*junctions)[i], place, "size", 2.0f, 60.0f);
      out.Junctions.push_back(j);
    }
  }
  // Counted while reading the blocks, so that none and several can both be refused once the list
  // is complete.
  int hospitalBlocks = 0;
  if (const json* blocks = c.Array(doc, root, "blocks", 400)) {
    for (size_t i = 0; i < blocks->size() && !c.Failed(); ++i) {
      const json& b = (*blocks)[i];
      const std::string place = root + ".blocks[" + std::to_string(i) + "]";
      CityBlock block;
      block.Area = c.Rect(b, place, limit);
      if (const json* kind = c.Member(b, place, "kind")) {
        if (*kind == "buildings")
          block.BlockKind = CityBlock::Kind::Buildings;
        else if (*kind == "park")
          block.BlockKind = CityBlock::Kind::Park;
        else if (*kind == "hospital")
          block.BlockKind = CityBlock::Kind::Hospital;
        else
          c.Fail(place + ".kind", "expected \"buildings\", \"park\" or \"hospital\"");
      }
      if (block.BlockKind == CityBlock::Kind::Hospital) ++hospitalBlocks;
      // Required for every kind of block, so a park or a hospital must carry a list too, even if
      // it is empty.
      if (const json* list = c.Array(b, place, "buildings", 64)) {
        for (size_t k = 0; k < list->size() && !c.Failed(); ++k) {
          const json& e = (*list)[k];
          const std::string at = place + ".buildings[" + std::to_string(k) + "]";
          CityBuilding building;
          building.Center = c.Point(e, at, "center", limit);
          if (const json* s = c.Member(e, at, "size")) {
            // In the order x, height, z.
            auto n = c.Numbers(*s, at + ".size", 3, 1.0f, 300.0f);
            building.Size = {n[0], n[1], n[2]};
          }
          if (const json* col = c.Member(e, at, "color")) {
            auto n = c.Numbers(*col, at + ".color", 3, 0.0f, 1.0f);
            building.Tint = Color(n[0], n[1], n[2]);
          }
          // Tests the centre only, and only while nothing has failed, because a faulty centre
          // would read as (0, 0) and be blamed on the block.
          if (!c.Failed() && !block.Area.Contains(building.Center))
            c.Fail(at + ".center", "outside its block");
          block.Buildings.push_back(building);
        }
      }
      out.Blocks.push_back(std::move(block));
    }
  }
  if (!c.Failed() && hospitalBlocks != 1)
    c.Fail(root + ".blocks",
           "expected exactly one \"hospital\" block, found " + std::to_string(hospitalBlocks));

  if (const json* h = c.Member(doc, root, "hospital")) {
    const std::string place = root + ".hospital";
    out.Hospital.Center = c.Point(*h, place, "center", limit);
    if (const json* s = c.Member(*h, place, "size")) {
      auto n = c.Numbers(*s, place + ".size", 3, 4.0f, 200.0f);
      out.Hospital.Size = {n[0], n[1], n[2]};
    }
    // Having two opposite corners inside the block is enough, since both rectangles lie along the
    // axes. The count check above has already made sure there is one hospital block to compare
    // with.
    if (const json* bay = c.Member(*h, place, "bay")) out.Hospital.Bay = c.Rect(*bay, place + ".bay", limit);
    // Missions deliver to the bay: it must be on the hospital's own block.
    for (const CityBlock& block : out.Blocks)
      if (!c.Failed() && block.BlockKind == CityBlock::Kind::Hospital &&
          !(block.Area.Contains(out.Hospital.Bay.Min) && block.Area.Contains(out.Hospital.Bay.Max)))
        c.Fail(place + ".bay", "outside the \"hospital\" block");
  }
  if (const json* w = c.Member(doc, root, "water")) {
    const std::string place = root + ".water";
    out.Water.Area = c.Rect(*w, place, limit);
    out.Water.Level = c.Number(*w, place, "level", -20.0f, 0.0f);
    out.Water.Depth = c.Number(*w, place, "depth", 0.5f, 30.0f);
    // The bed lies at minus the depth. A level of -0.6 over a depth of 3 leaves 2.4 m of water; a
    // level of -3 would leave none and is refused.
    if (!c.Failed() && -out.Water.Level >= out.Water.Depth)
      c.Fail(place + ".level", "must lie above the bed");
  }
  // Reads a list of bare [x, z] pairs. A fault in fetching the list gives null, which the loop
  // condition catches.
  auto readPoints = [&](const char* key, std::vector<Vector2>& points) {
    const json* list = c.Array(doc, root, key, 4000);
    for (size_t i = 0; list && i < list->size() && !c.Failed(); ++i) {
      auto n = c.Numbers((*list)[i], root + "." + key + "[" + std::to_string(i) + "]", 2, -limit, limit);
      points.push_back({n[0], n[1]});
    }
  };
  readPoints("lamps", out.Lamps);
  readPoints("trees", out.Trees);
  if (const json* hills = c.Array(doc, root, "hills", 64)) {
    for (size_t i = 0; i < hills->size() && !c.Failed(); ++i) {
      const std::string place = root + ".hills[" + std::to_string(i) + "]";
      CityHill hill;
      hill.Center = c.Point((*hills)[i], place, "center", limit);
      hill.Radius = c.Number((*hills)[i], place, "radius", 5.0f, 2000.0f);
      hill.Height = c.Number((*hills)[i], place, "height", 0.5f, 500.0f);
      // Limits how steep a hill can be: with a radius of 110, a height of 110 is still accepted.
      if (!c.Failed() && hill.Height > hill.Radius) c.Fail(place + ".height", "must not exceed the radius");
      out.Hills.push_back(hill);
    }
  }
}

// Rounds to hundredths, in double so that the text stays short: 0.15 held as a float is slightly
// more than 0.15, and comes out as plain 0.15. Values finer than that, colours included, do not
// survive a save and reload exactly.
double Round(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
ojson Pair(Vector2 v) { return ojson::array({Round(v.x), Round(v.y)}); }
// The same min and max keys that the checker's Rect reads.
ojson RectJson(const CityRect& r) { return ojson{{"min", Pair(r.Min)}, {"max", Pair(r.Max)}}; }

}  // namespace

CityLayoutLoad ParseCityLayout(std::string_view text, std::string_view fileLabel) {
  CityLayoutLoad result;
  // With exceptions turned off, bad text gives a discarded value instead of a throw, and it is
  // turned into an ordinary error here.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    result.Error = std::string(fileLabel) + ": $: not valid JSON";
    return result;
  }
  Checker checker;
  CityLayout layout;
  ReadLayout(doc, checker, layout);
  if (checker.Failed()) {
    result.Error = std::string(fileLabel) + ": " + checker.Error();
    return result;
  }
  // Reached only when every check has passed; on the error paths the layout stays behind in this
  // function.
  result.Layout = std::move(layout);
  return result;
}

CityLayoutLoad LoadCityLayoutFile(const std::filesystem::path& file) {
  CityLayoutLoad result;
  // Binary mode, so the bytes reach the parser unchanged on every platform.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.Error = file.string() + ": $: cannot open the file";
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    result = ParseCityLayout(text.str(), file.string());
  }
  // Logs both a file that cannot be opened and one that fails its checks. Parsing text directly
  // logs nothing and leaves the error to its caller.
  if (!result.Ok()) Log::Error("city: " + result.Error);
  return result;
}

std::string CityLayoutToJson(const CityLayout& layout) {
  // The ordered kind of document keeps keys in the order they are added here, so the same layout
  // gives the same text.
  ojson doc;
  doc["version"] = kCityLayoutVersion;
  doc["name"] = layout.Name;
  doc["seed"] = layout.Seed;
  doc["origin"] = Pair(layout.Origin);
  // The library turns a brace list whose entries are all pairs starting with a string into an
  // object, hence the doubled braces; a list of plain numbers, such as a size below, becomes an
  // array.
  doc["ground"] = {{"size", Round(layout.GroundSize)}};
  doc["pavement"] = {{"kerbHeight", Round(layout.KerbHeight)}};
  ojson roads = ojson::array();
  for (const CityRoad& r : layout.Roads)
    roads.push_back({{"center", Pair(r.Center)},
                     {"length", Round(r.Length)},
                     {"width", Round(r.Width)},
                     {"axis", r.AlongX ? "x" : "z"}});
  doc["roads"] = roads;
  ojson junctions = ojson::array();
  for (const CityJunction& j : layout.Junctions)
    junctions.push_back({{"center", Pair(j.Center)}, {"size", Round(j.Size)}});
  doc["junctions"] = junctions;
  ojson blocks = ojson::array();
  for (const CityBlock& b : layout.Blocks) {
    // The corners sit directly in the block beside its kind, not in an object of their own,
    // because the reader takes them from the block itself. The water below is built the same way.
    ojson block = RectJson(b.Area);
    block["kind"] = b.BlockKind == CityBlock::Kind::Park       ? "park"
                    : b.BlockKind == CityBlock::Kind::Hospital ? "hospital"
                                                               : "buildings";
    ojson list = ojson::array();
    for (const CityBuilding& e : b.Buildings)
      list.push_back({{"center", Pair(e.Center)},
                      {"size", {Round(e.Size.x), Round(e.Size.y), Round(e.Size.z)}},
                      {"color", {Round(e.Tint.r), Round(e.Tint.g), Round(e.Tint.b)}}});
    block["buildings"] = list;
    blocks.push_back(block);
  }
  doc["blocks"] = blocks;
  const CityHospital& h = layout.Hospital;
  doc["hospital"] = {{"center", Pair(h.Center)},
                     {"size", {Round(h.Size.x), Round(h.Size.y), Round(h.Size.z)}},
                     {"bay", RectJson(h.Bay)}};
  ojson water = RectJson(layout.Water.Area);
  water["level"] = Round(layout.Water.Level);
  water["depth"] = Round(layout.Water.Depth);
  doc["water"] = water;
  ojson lamps = ojson::array();
  for (Vector2 p : layout.Lamps) lamps.push_back(Pair(p));
  doc["lamps"] = lamps;
  ojson trees = ojson::array();
  for (Vector2 p : layout.Trees) trees.push_back(Pair(p));
  doc["trees"] = trees;
  ojson hills = ojson::array();
  for (const CityHill& hill : layout.Hills)
    hills.push_back(
        {{"center", Pair(hill.Center)}, {"radius", Round(hill.Radius)}, {"height", Round(hill.Height)}});
  doc["hills"] = hills;
  // Indents by one space and ends with a newline. The library throws here if the name is not valid
  // UTF-8.
  return doc.dump(1) + "\n";
}

}  // namespace sv
