/*
 * Turns a city layout into JSON text and back. Both loaders hand the parsed root to a fresh
 * LayoutReader, which fills its own layout, checks ranges and how items fit together, and gives up
 * at the first Fail; the caller gets either a complete layout or an error text. CityLayoutToJson
 * writes the same keys without checking the values, and rounds measures to hundredths. The name
 * functions serve both directions, so the reader's key lists and the writer's nodes have to change
 * together.
 */
#include "maps/CityLayoutFile.h"

#include <cmath>
#include <sstream>

#include "maps/RoadGraphFile.h"
#include "platform/content/ContentNode.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

// These tables list what the reader accepts. A new enum value needs an entry here as well as a
// name; without the entry it can be written but is refused on reading.
constexpr CityDistrict kDistricts[] = {CityDistrict::Centre,   CityDistrict::Residential, CityDistrict::Industrial,
                                       CityDistrict::Docks,    CityDistrict::Park,        CityDistrict::Countryside,
                                       CityDistrict::Waterfront};
constexpr CityBlock::Kind kKinds[] = {CityBlock::Kind::Buildings, CityBlock::Kind::Park, CityBlock::Kind::Hospital,
                                      CityBlock::Kind::Station, CityBlock::Kind::Plaza};
constexpr RoadSpeedClass kSpeeds[] = {RoadSpeedClass::Lane, RoadSpeedClass::Street, RoadSpeedClass::Avenue,
                                      RoadSpeedClass::Highway};
// Rooms lie away from the streets, under the ground.
constexpr float kDepthLimit = 500.0f;

// Compares the text with the name of each listed value, using the same name function as the
// writer, so the two directions cannot disagree on spelling. Nothing is returned after Fail, so
// this relies on Fail not coming back.
template <class T, size_t N, class NameOf>
T ByName(const ContentValue& v, const T (&values)[N], NameOf nameOf) {
  const std::string name = v.String();
  for (T value : values)
    if (nameOf(value) == name) return value;
  v.Fail("unknown name \"" + name + "\"");
}

/// Reads one document; `limit` is half the map, so every position lies on the map (with a little slack
/// for things that reach over a wrapping map's edge).
class LayoutReader {
 public:
  // The order matters: mapSize sets `limit`, which every position is checked against, and the
  // blocks have to be in before the hospitals and stations, which look for their block among them.
  CityLayout Read(const ContentValue& root) {
    root.OnlyKeys({"version", "name", "seed", "origin", "mapSize", "wraps", "kerbHeight", "roads", "junctions",
                   "blocks", "hospitals", "stations", "water", "hills", "barriers", "interiors", "lamps",
                   "trees"});
    // Lowest and highest are the same number, so a file of another version is refused.
    root["version"].Int(kCityLayoutVersion, kCityLayoutVersion);
    out.Name = root["name"].String();
    if (out.Name.empty()) root["name"].Fail("expected a name");
    out.Seed = static_cast<uint32_t>(root["seed"].Int64(0, UINT32_MAX));
    out.GroundSize = root["mapSize"].Float(100.0f, 10000.0f);
    out.Wraps = root["wraps"].Bool();
    out.KerbHeight = root["kerbHeight"].Float(0.0f, 0.5f);
    // A mapSize of 4496 gives a limit of 2249: half the map plus one metre.
    limit = out.HalfSize() + 1.0f;
    out.Origin = root["origin"].Vec2(limit);
    for (const ContentValue& v : root["roads"].Items(1, 100000)) out.Roads.push_back(Road(v));
    for (const ContentValue& v : root["junctions"].Items()) {
      v.OnlyKeys({"center", "size"});
      out.Junctions.push_back({v["center"].Vec2(limit), v["size"].Float(2.0f, 60.0f)});
    }
    for (const ContentValue& v : root["blocks"].Items()) out.Blocks.push_back(Block(v));
    // At least one hospital is required, so a cut of a map whose area has none can be written but
    // not read back.
    for (const ContentValue& v : root["hospitals"].Items(1, 100)) out.Hospitals.push_back(Hospital(v));
    for (const ContentValue& v : root["stations"].Items()) out.Stations.push_back(Station(v));
    for (const ContentValue& v : root["water"].Items()) out.Waters.push_back(Water(v));
    for (const ContentValue& v : root["hills"].Items()) out.Hills.push_back(Hill(v));
    for (const ContentValue& v : root["barriers"].Items()) {
      v.OnlyKeys({"min", "max", "height"});
      out.Barriers.push_back({Rect(v), v["height"].Float(0.5f, 50.0f)});
    }
    for (const ContentValue& v : root["interiors"].Items()) out.Interiors.push_back(Interior(v));
    for (const ContentValue& v : root["lamps"].Items()) out.Lamps.push_back(v.Vec2(limit));
    for (const ContentValue& v : root["trees"].Items()) out.Trees.push_back(v.Vec2(limit));
    // A member is not moved on return by itself, hence the explicit move; it leaves the reader
    // spent, so each document needs a new one.
    return std::move(out);
  }

 private:
  CityRect Rect(const ContentValue& v) const {
    const CityRect r{v["min"].Vec2(limit), v["max"].Vec2(limit)};
    // A rectangle of zero width or depth counts as empty too and is refused.
    if (r.Empty()) v.Fail("\"min\" must lie below \"max\"");
    return r;
  }

  CityRoad Road(const ContentValue& v) const {
    v.OnlyKeys({"center", "length", "width", "axis", "lanes", "speed", "name"});
    CityRoad road;
    road.Center = v["center"].Vec2(limit);
    road.Length = v["length"].Float(0.5f, out.GroundSize);
    road.Width = v["width"].Float(4.0f, 40.0f);
    const std::string axis = v["axis"].String();
    if (axis != "x" && axis != "z") v["axis"].Fail("expected \"x\" or \"z\"");
    road.AlongX = axis == "x";
    road.Lanes = v.Int("lanes", 1, 1, 4);
    // Without a "speed" the road keeps the default of CityRoad, Street.
    if (auto speed = v.Find("speed")) road.Speed = ByName(*speed, kSpeeds, RoadSpeedClassName);
    road.Name = v.String("name", "");
    // Tighter than `limit`, which bounds only the centre. Written centres and lengths are rounded
    // to centimetres, which can push an end 0.5 cm plus half of 0.5 cm outwards; the 5 cm of slack
    // takes that up for roads that reach the map's edge.
    if (!out.Bounds().Grown(0.05f).Contains(road.Start()) || !out.Bounds().Grown(0.05f).Contains(road.End()))
      v.Fail("runs off the map");
    return road;
  }

  CityBlock Block(const ContentValue& v) const {
    v.OnlyKeys({"min", "max", "kind", "district", "buildings"});
    CityBlock block;
    block.Area = Rect(v);
    block.BlockKind = ByName(v["kind"], kKinds, CityBlockKindName);
    block.District = ByName(v["district"], kDistricts, CityDistrictName);
    for (const ContentValue& b : v["buildings"].Items(0, 400)) {
      // A building is a bare row: centre x and z, width, height, depth, red, green, blue, roof,
      // and a name as an optional tenth item. The writer's loop has to keep this order.
      const std::vector<ContentValue> n = b.Items(9, 10);
      CityBuilding building;
      building.Center = {n[0].Float(-limit, limit), n[1].Float(-limit, limit)};
      building.Size = {n[2].Float(1.0f, 300.0f), n[3].Float(1.0f, 400.0f), n[4].Float(1.0f, 300.0f)};
      building.Tint = Color(n[5].Float(0.0f, 1.0f), n[6].Float(0.0f, 1.0f), n[7].Float(0.0f, 1.0f));
      building.Roof = n[8].Float(0.0f, 20.0f);
      if (n.size() == 10) building.Name = n[9].String();
      const CityRect f = building.Footprint();
      // With a block ending at x = 50, a building centred at 45 and 10.01 wide reaches 50.005 and
      // passes; at 10.04 wide it reaches 50.02 and fails.
      if (!block.Area.Grown(0.01f).Contains(f.Min) || !block.Area.Grown(0.01f).Contains(f.Max))
        b.Fail("outside its block");
      block.Buildings.push_back(std::move(building));
    }
    return block;
  }

  CityHospital Hospital(const ContentValue& v) const {
    v.OnlyKeys({"center", "size", "bay", "name"});
    CityHospital h;
    h.Center = v["center"].Vec2(limit);
    h.Size = Size(v["size"]);
    h.Bay = Rect(v["bay"]);
    h.Name = v.String("name", "");
    if (!OnBlockOf(h.Bay, CityBlock::Kind::Hospital)) v["bay"].Fail("outside a \"hospital\" block");
    return h;
  }

  CityStation Station(const ContentValue& v) const {
    v.OnlyKeys({"center", "size", "apron"});
    CityStation s;
    s.Center = v["center"].Vec2(limit);
    s.Size = Size(v["size"]);
    s.Apron = Rect(v["apron"]);
    if (!OnBlockOf(s.Apron, CityBlock::Kind::Station)) v["apron"].Fail("outside a \"station\" block");
    return s;
  }

  CityWater Water(const ContentValue& v) const {
    v.OnlyKeys({"min", "max", "level", "depth", "name"});
    CityWater w;
    w.Area = Rect(v);
    w.Level = v["level"].Float(-20.0f, 0.0f);
    w.Depth = v["depth"].Float(0.5f, 30.0f);
    w.Name = v.String("name", "");
    // Both are measured from the ground's top, level downwards as a negative number: level -0.6
    // with depth 3 leaves 2.4 m of water, level -3 with depth 3 leaves none and is refused.
    if (-w.Level >= w.Depth) v["level"].Fail("must lie above the bed");
    return w;
  }

  CityHill Hill(const ContentValue& v) const {
    v.OnlyKeys({"center", "radius", "height"});
    CityHill hill{v["center"].Vec2(limit), v["radius"].Float(5.0f, 2000.0f), v["height"].Float(0.1f, 500.0f)};
    // The steepest point of the cosine bell lies halfway down its side. A hill 20 m tall with a
    // radius of 100 m gives 20 * 3.1416 / 200, a gradient of about 0.31.
    if (hill.Height * 3.14159265f / (2.0f * hill.Radius) > kMaxHillSlope) {
      std::ostringstream what;
      what << "steeper than a gradient of " << kMaxHillSlope;
      v["height"].Fail(what.str());
    }
    return hill;
  }

  CityInterior Interior(const ContentValue& v) const {
    v.OnlyKeys({"door", "facing", "room"});
    CityInterior room;
    room.Door = v["door"].Vec2(limit);
    room.Facing = v["facing"].Float(0.0f, 360.0f);
    const ContentValue r = v["room"];
    r.OnlyKeys({"center", "size"});
    room.RoomCenter = r["center"].Vec3(limit);
    if (room.RoomCenter.y < -kDepthLimit || room.RoomCenter.y > 0.0f) r["center"].Fail("must lie under the ground");
    room.RoomSize = Size(r["size"]);
    return room;
  }

  Vector3 Size(const ContentValue& v) const {
    const std::vector<ContentValue> n = v.Items(3, 3);
    return {n[0].Float(1.0f, 300.0f), n[1].Float(1.0f, 300.0f), n[2].Float(1.0f, 300.0f)};
  }

  // Both corners must lie in one and the same block, so an area that spans two neighbouring blocks
  // of the right kind does not count. Sees only the blocks read so far.
  bool OnBlockOf(const CityRect& area, CityBlock::Kind kind) const {
    for (const CityBlock& block : out.Blocks)
      if (block.BlockKind == kind && block.Area.Grown(0.01f).Contains(area.Min) &&
          block.Area.Grown(0.01f).Contains(area.Max))
        return true;
    return false;
  }

  CityLayout out;
  float limit = 0.0f;
};

// Widening to double first keeps the text short: 0.15f is 0.150000006 as a double and comes out as
// 0.15. Anything finer than a hundredth is lost, tints included, but a value already rounded stays
// the same when loaded and saved again.
double Cm(float metres) { return std::round(static_cast<double>(metres) * 100.0) / 100.0; }
ContentNode Pair(Vector2 v) { return ContentNode::Array().Push(Cm(v.x)).Push(Cm(v.y)); }
ContentNode Triple(Vector3 v) { return ContentNode::Array().Push(Cm(v.x)).Push(Cm(v.y)).Push(Cm(v.z)); }
ContentNode RectNode(const CityRect& r) { return ContentNode::Object().Set("min", Pair(r.Min)).Set("max", Pair(r.Max)); }

/// Writes a top-level member whose value is a list, one item a line.
class ListWriter {
 public:
  explicit ListWriter(std::ostringstream& out) : out(out) {}
  template <class T, class F>
  void List(std::string_view key, const std::vector<T>& items, F node) {
    // Starts with a comma, so at least one member must already stand in the stream. An empty list
    // closes on the same line as "[]".
    out << ",\n \"" << key << "\": [";
    for (size_t i = 0; i < items.size(); ++i) out << (i ? ",\n  " : "\n  ") << node(items[i]).Dump(-1);
    out << (items.empty() ? "]" : "\n ]");
  }

 private:
  std::ostringstream& out;
};

}  // namespace

// These words are stored in map files; changing one makes the reader refuse files that hold the
// old word.
std::string_view CityDistrictName(CityDistrict district) {
  switch (district) {
    case CityDistrict::Centre: return "centre";
    case CityDistrict::Residential: return "residential";
    case CityDistrict::Industrial: return "industrial";
    case CityDistrict::Docks: return "docks";
    case CityDistrict::Park: return "park";
    case CityDistrict::Countryside: return "countryside";
    case CityDistrict::Waterfront: return "waterfront";
  }
  // Reached only by a value outside the enum, such as a number cast to it.
  return "centre";
}

std::string_view CityBlockKindName(CityBlock::Kind kind) {
  switch (kind) {
    case CityBlock::Kind::Buildings: return "buildings";
    case CityBlock::Kind::Park: return "park";
    case CityBlock::Kind::Hospital: return "hospital";
    case CityBlock::Kind::Station: return "station";
    case CityBlock::Kind::Plaza: return "plaza";
  }
  return "buildings";
}

CityLayoutLoad ParseCityLayout(std::string_view text, std::string_view fileLabel) {
  CityLayoutLoad load;
  CityLayout layout;
  // The assignment runs only once Read has finished, so a failure halfway leaves no partly filled
  // layout behind, and load.Layout is set only on success.
  load.Error = ReadContent(text, fileLabel, [&](const ContentValue& root) { layout = LayoutReader().Read(root); });
  if (load.Ok()) load.Layout = std::move(layout);
  return load;
}

// Unlike ParseCityLayout, this also logs the error, besides returning it.
CityLayoutLoad LoadCityLayoutFile(const std::filesystem::path& file) {
  CityLayoutLoad load;
  CityLayout layout;
  load.Error = ReadContentFile(file, [&](const ContentValue& root) { layout = LayoutReader().Read(root); });
  if (load.Ok()) {
    load.Layout = std::move(layout);
  } else {
    Log::Error("city: " + load.Error);
  }
  return load;
}

// The opening members are put together by hand, so strings go through ContentNode to be quoted and
// escaped; the lists follow through ListWriter. Ranges are not checked here: a layout outside the
// reader's limits is written all the same and refused on loading.
std::string CityLayoutToJson(const CityLayout& layout) {
  std::ostringstream out;
  out << "{\n \"version\": " << kCityLayoutVersion << ",\n \"name\": " << ContentNode(layout.Name).Dump(-1)
      << ",\n \"seed\": " << layout.Seed << ",\n \"origin\": " << Pair(layout.Origin).Dump(-1)
      << ",\n \"mapSize\": " << ContentNode(Cm(layout.GroundSize)).Dump(-1)
      << ",\n \"wraps\": " << (layout.Wraps ? "true" : "false")
      << ",\n \"kerbHeight\": " << ContentNode(Cm(layout.KerbHeight)).Dump(-1);
  ListWriter w(out);
  w.List("roads", layout.Roads, [](const CityRoad& r) {
    ContentNode n = ContentNode::Object();
    n.Set("center", Pair(r.Center)).Set("length", Cm(r.Length)).Set("width", Cm(r.Width));
    n.Set("axis", r.AlongX ? "x" : "z").Set("lanes", r.Lanes).Set("speed", RoadSpeedClassName(r.Speed));
    // An empty name is left out, and the reader turns a missing one back into an empty string.
    if (!r.Name.empty()) n.Set("name", r.Name);
    return n;
  });
  w.List("junctions", layout.Junctions, [](const CityJunction& j) {
    return ContentNode::Object().Set("center", Pair(j.Center)).Set("size", Cm(j.Size));
  });
  w.List("blocks", layout.Blocks, [](const CityBlock& b) {
    ContentNode n = RectNode(b.Area);
    n.Set("kind", CityBlockKindName(b.BlockKind)).Set("district", CityDistrictName(b.District));
    ContentNode list = ContentNode::Array();
    for (const CityBuilding& e : b.Buildings) {
      ContentNode item = ContentNode::Array();
      for (float v : {e.Center.x, e.Center.y, e.Size.x, e.Size.y, e.Size.z, e.Tint.r, e.Tint.g, e.Tint.b, e.Roof})
        item.Push(Cm(v));
      // The name makes the row ten items long instead of nine, which is how the reader tells that
      // there is one.
      if (!e.Name.empty()) item.Push(e.Name);
      list.Push(item);
    }
    return n.Set("buildings", list);
  });
  w.List("hospitals", layout.Hospitals, [](const CityHospital& h) {
    ContentNode n = ContentNode::Object();
    n.Set("center", Pair(h.Center)).Set("size", Triple(h.Size)).Set("bay", RectNode(h.Bay));
    if (!h.Name.empty()) n.Set("name", h.Name);
    return n;
  });
  w.List("stations", layout.Stations, [](const CityStation& s) {
    return ContentNode::Object().Set("center", Pair(s.Center)).Set("size", Triple(s.Size)).Set("apron", RectNode(s.Apron));
  });
  w.List("water", layout.Waters, [](const CityWater& water) {
    ContentNode n = RectNode(water.Area);
    n.Set("level", Cm(water.Level)).Set("depth", Cm(water.Depth));
    if (!water.Name.empty()) n.Set("name", water.Name);
    return n;
  });
  w.List("hills", layout.Hills, [](const CityHill& h) {
    return ContentNode::Object().Set("center", Pair(h.Center)).Set("radius", Cm(h.Radius)).Set("height", Cm(h.Height));
  });
  w.List("barriers", layout.Barriers,
         [](const CityBarrier& b) { return RectNode(b.Area).Set("height", Cm(b.Height)); });
  w.List("interiors", layout.Interiors, [](const CityInterior& i) {
    ContentNode room = ContentNode::Object().Set("center", Triple(i.RoomCenter)).Set("size", Triple(i.RoomSize));
    return ContentNode::Object().Set("door", Pair(i.Door)).Set("facing", Cm(i.Facing)).Set("room", room);
  });
  w.List("lamps", layout.Lamps, Pair);
  w.List("trees", layout.Trees, Pair);
  out << "\n}\n";
  return out.str();
}

}  // namespace sv
