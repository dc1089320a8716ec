/*
 * Compares a city layout, its road graph and its named places with one another and gathers the
 * disagreements as problem records, leaving the inputs unchanged. One checker run goes through
 * layout, graph and places in that order, appending to a shared list that is moved out at the end.
 * Two spatial indexes built beforehand serve these passes: street rectangles, for what stands on a
 * road, and graph edges as flat segments, for how far a point is from a drivable line.
 * Reachability is a breadth-first walk that respects lane directions; it and the nearest-edge
 * query are also open to other callers.
 */
#include "maps/MapCheck.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "maps/MapAreaIndex.h"

namespace sv {

namespace {

// Overlaps smaller than this are rounding, not building on a road.
constexpr float kSlack = 0.05f;
// How far a fire may stand from its street's centre line beyond the street's half width.
constexpr float kFireReach = 30.0f;
// How far a hospital's bay or a fire station's apron may lie from the road graph.
constexpr float kDriveway = 30.0f;
// Places() reports a kind that has no place directly below "site/" plus its name.
constexpr std::string_view kSiteKinds[] = {"accident", "sick", "crime", "fire", "indoors", "indoorsfire", "double",
                                           "trapped"};

// The overlap has to exceed kSlack on both axes, so shapes that merely share a border pass: 3 m by
// 0.04 m is no overlap, 3 m by 0.06 m is one.
bool OverlapsBy(const CityRect& a, const CityRect& b) {
  const CityRect i = a.Intersection(b);
  return i.Max.x - i.Min.x > kSlack && i.Max.y - i.Min.y > kSlack;
}

// Rounds to whole metres, 30.6 giving "31 m". The value must fit a long; Away() keeps the huge
// distance of a search without a hit from getting here.
std::string Metres(float m) {
  std::ostringstream s;
  s << std::lround(m) << " m";
  return s.str();
}

/// The graph's edges as straight segments on the ground, bucketed for nearest-edge queries.
class Segments {
 public:
  // A period of 0 marks a map that does not wrap; otherwise it is the side of the square, the
  // shift between a point and its images.
  explicit Segments(const RoadGraph& g) : period(g.Wraps ? g.MapSize : 0.0f) {
    for (size_t i = 0; i < g.Edges.size(); ++i) {
      const std::vector<Vector3> line = g.Polyline(g.Edges[i]);
      // A line of n points gives n - 1 pieces. Written as k + 1 < size because size - 1 would wrap
      // around for an empty line.
      for (size_t k = 0; k + 1 < line.size(); ++k) {
        const Piece piece{{line[k].x, line[k].z}, {line[k + 1].x, line[k + 1].z}, static_cast<int>(i)};
        // The id is the position the piece is about to take, so this has to come before push_back;
        // Nearest() indexes pieces with it.
        index.Add(static_cast<int>(pieces.size()),
                  {Vector2::Min(piece.a, piece.b), Vector2::Max(piece.a, piece.b)});
        pieces.push_back(piece);
      }
    }
  }

  /// The nearest edge within `reach` metres of `p` and how far it is; -1 (and `distance` > reach) when
  /// there is none so near.
  int Nearest(Vector2 p, float& distance, float reach = kSearch) const {
    int best = -1;
    distance = std::numeric_limits<float>::max();
    // A seam edge reaches past the edge of the square: look from the point's images too.
    for (float dx : {0.0f, -period, period}) {
      for (float dz : {0.0f, -period, period}) {
        if (period == 0.0f && (dx != 0.0f || dz != 0.0f)) continue;
        const Vector2 q{p.x + dx, p.y + dz};
        index.Near(CityRect::Around(q, {2.0f * reach, 2.0f * reach}), [&](int id) {
          const Piece& s = pieces[static_cast<size_t>(id)];
          const float d = ToSegment(q, s.a, s.b);
          if (d < distance) distance = d, best = s.edge;
        });
      }
    }
    // The candidates come from a square, whose corners lie farther off than its half side (about
    // 170 m for a reach of 120), so the true distance is tested once more.
    if (distance > reach) best = -1;
    return best;
  }

  // The default reach and the limit named by Away(), so that search and message agree.
  static constexpr float kSearch = 120.0f;

 private:
  struct Piece {
    Vector2 a, b;
    int edge;
  };
  // Projects p onto the line and clamps to the ends: for a = (0, 0), b = (10, 0) and p = (13, 4),
  // t is 130 / 100, cut to 1, and the distance to b is 5. A piece of no length counts as the point
  // a, which avoids dividing by zero.
  static float ToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    const float t = len2 > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
  }

  std::vector<Piece> pieces;
  MapAreaIndex index;
  float period = 0.0f;
};

/// "31 m", or "more than 120 m" past the search radius.
std::string Away(float d) { return d > Segments::kSearch ? "more than " + Metres(Segments::kSearch) : Metres(d); }

// Holds references to its inputs, so they have to outlive it, and serves for one Run(), which
// moves the problem list out.
class Checker {
 public:
  Checker(const CityLayout& layout, const RoadGraph& roads, const MapPlaces& places, const MapFileNames& files)
      : layout(layout), roads(roads), places(places), files(files), segments(roads) {
    // Roads and junctions share one index: road i keeps the id i and junction i gets -1 - i, so
    // junction 0 is -1 and junction 2 is -3. Without the extra 1, junction 0 and road 0 would
    // collide.
    for (size_t i = 0; i < layout.Roads.size(); ++i) streets.Add(static_cast<int>(i), layout.Roads[i].Area());
    for (size_t i = 0; i < layout.Junctions.size(); ++i)
      streets.Add(-1 - static_cast<int>(i), layout.Junctions[i].Area());
  }

  std::vector<MapProblem> Run() {
    Layout();
    Graph();
    Places();
    return std::move(problems);
  }

 private:
  void Problem(const std::string& file, std::string place, std::string what) {
    problems.push_back({file, std::move(place), std::move(what)});
  }

  std::string StreetName(int id) const {
    if (id < 0) return "junctions[" + std::to_string(-1 - id) + "]";
    const CityRoad& r = layout.Roads[static_cast<size_t>(id)];
    return "roads[" + std::to_string(id) + "]" + (r.Name.empty() ? "" : " (" + r.Name + ")");
  }
  CityRect StreetArea(int id) const {
    return id < 0 ? layout.Junctions[static_cast<size_t>(-1 - id)].Area() : layout.Roads[static_cast<size_t>(id)].Area();
  }
  /// The first road or junction `area` is built over, or null.
  std::optional<int> OnStreet(const CityRect& area) const {
    std::optional<int> hit;
    // The index offers candidates and the overlap test decides; after the first hit the rest are
    // ignored.
    streets.Near(area, [&](int id) {
      if (!hit && OverlapsBy(area, StreetArea(id))) hit = id;
    });
    return hit;
  }

  void Layout() {
    const std::string& f = files.Layout;
    for (size_t i = 0; i < layout.Blocks.size(); ++i) {
      const CityBlock& b = layout.Blocks[i];
      const std::string at = "blocks[" + std::to_string(i) + "]";
      if (auto s = OnStreet(b.Area)) Problem(f, at, "overlaps the road " + StreetName(*s));
      for (size_t k = 0; k < b.Buildings.size(); ++k) {
        const CityRect fp = b.Buildings[k].Footprint();
        const std::string here = at + ".buildings[" + std::to_string(k) + "]";
        if (auto s = OnStreet(fp)) Problem(f, here, "building overlaps the road " + StreetName(*s));
        // Starting at k + 1 reports a pair once and spares a building the comparison with itself.
        // Buildings of different blocks are not compared.
        for (size_t m = k + 1; m < b.Buildings.size(); ++m)
          if (OverlapsBy(fp, b.Buildings[m].Footprint()))
            Problem(f, here, "overlaps buildings[" + std::to_string(m) + "]");
      }
    }
    for (size_t i = 0; i < layout.Hospitals.size(); ++i) {
      const CityHospital& h = layout.Hospitals[i];
      if (auto s = OnStreet(CityRect::Around(h.Center, {h.Size.x, h.Size.z})))
        Problem(f, "hospitals[" + std::to_string(i) + "]", "building overlaps the road " + StreetName(*s));
    }
    // A lamp is a point, and OverlapsBy() needs an area. With a 0.2 m box and the 0.05 m slack, a
    // lamp less than 0.05 m outside the kerb still counts as on the road.
    for (size_t i = 0; i < layout.Lamps.size(); ++i)
      if (auto s = OnStreet(CityRect::Around(layout.Lamps[i], {0.2f, 0.2f})))
        Problem(f, "lamps[" + std::to_string(i) + "]", "stands on the road " + StreetName(*s));
    for (size_t i = 0; i < layout.Trees.size(); ++i)
      if (auto s = OnStreet(CityRect::Around(layout.Trees[i], {0.6f, 0.6f})))
        Problem(f, "trees[" + std::to_string(i) + "]", "stands on the road " + StreetName(*s));
    // Roads lie flat: no hill may rise under one.
    for (size_t i = 0; i < layout.Hills.size(); ++i) {
      const CityHill& h = layout.Hills[i];
      // One road is enough to report a hill, so the search ends there. A hill whose rim just
      // touches a road passes.
      for (size_t r = 0; r < layout.Roads.size(); ++r)
        if (layout.DistanceOnMap(layout.Roads[r].Area(), h.Center) < h.Radius) {
          Problem(f, "hills[" + std::to_string(i) + "]", "rises under the road " + StreetName(static_cast<int>(r)));
          break;
        }
    }
  }

  void Graph() {
    const std::string& f = files.Roads;
    if (roads.MapName != layout.Name) Problem(f, "map", "belongs to \"" + roads.MapName + "\", not \"" + layout.Name + "\"");
    if (std::fabs(roads.MapSize - layout.GroundSize) > 0.5f || roads.Wraps != layout.Wraps)
      Problem(f, "mapSize", "differs from the layout's map");
    for (size_t i = 0; i < roads.Edges.size(); ++i) {
      const RoadEdge& e = roads.Edges[i];
      const std::vector<Vector3> line = roads.Polyline(e);
      if (line.size() < 2) continue;
      // The point halfway between the two ends stands for the whole edge; bends between them are
      // not looked at. On a wrapping map a seam edge can put it outside the square, so it is
      // folded back before the lookup.
      Vector2 mid{(line.front().x + line.back().x) * 0.5f, (line.front().z + line.back().z) * 0.5f};
      if (layout.Wraps) mid = Wrapped(mid);
      std::optional<int> under;
      streets.Near(CityRect::Around(mid, {0.2f, 0.2f}), [&](int id) {
        if (!under && StreetArea(id).Grown(kSlack).Contains(mid)) under = id;
      });
      const std::string at = "edges[" + std::to_string(i) + "]";
      // When the hit is a junction, its id is negative and there is no street name to compare.
      if (!under) {
        Problem(f, at, "runs off the streets of the layout");
      } else if (*under >= 0 && layout.Roads[static_cast<size_t>(*under)].Name != e.Name) {
        Problem(f, at + ".name", "the layout calls this street \"" + layout.Roads[static_cast<size_t>(*under)].Name + "\"");
      }
    }
    // The opposite direction: streets of the layout that the graph lacks. The search reaches 1 m
    // around the road's centre, and the edge must pass within 0.5 m of it.
    for (size_t r = 0; r < layout.Roads.size(); ++r) {
      float d = 0.0f;
      if (segments.Nearest(layout.Roads[r].Center, d, 1.0f) < 0 || d > 0.5f) Problem(f, "edges", "no edge runs along " + StreetName(static_cast<int>(r)) + " of the layout");
    }
  }

  // Shifts a coordinate by one map size at most, into the square centred on the origin: with a
  // size of 1000, 620 becomes -380 and -510 becomes 490, but 1600 becomes 600 and stays outside.
  Vector2 Wrapped(Vector2 p) const {
    const float s = layout.GroundSize, h = s * 0.5f;
    auto wrap = [&](float v) { return v > h ? v - s : (v < -h ? v + s : v); };
    return {wrap(p.x), wrap(p.y)};
  }

  // The index is the pointer's distance from the start of places.All(), so p must be an element of
  // that vector and not a copy.
  std::string PlaceAt(const MapPlace& p) const {
    const size_t index = static_cast<size_t>(&p - places.All().data());
    return "places[" + std::to_string(index) + "] (" + p.Name + ")";
  }

  void Places() {
    const std::string& f = files.Places;
    if (places.MapName != layout.Name) Problem(f, "map", "belongs to \"" + places.MapName + "\", not \"" + layout.Name + "\"");
    const MapPlace* spawn = places.Find("spawn/0");
    if (!spawn) Problem(f, "places", "no \"spawn/0\"");
    if (places.List("hospital/").empty()) Problem(f, "places", "no hospital");
    if (places.List("station/fire/").empty()) Problem(f, "places", "no fire station");
    if (places.Children("fire").size() < 3) Problem(f, "places", "fewer than three fire locations");
    for (std::string_view kind : kSiteKinds)
      if (places.Children("site/" + std::string(kind)).empty())
        Problem(f, "places", "no job site of the kind \"" + std::string(kind) + "\"");

    // Stays empty when the spawn point is missing or off the graph. The reachability test below is
    // then skipped, so one fault is not repeated for place after place.
    std::vector<bool> reachable;
    if (spawn) {
      float d = 0.0f;
      const int edge = segments.Nearest({spawn->Position.x, spawn->Position.z}, d);
      if (edge < 0 || d > 10.0f)
        Problem(f, PlaceAt(*spawn), "not on a road of the graph (" + Away(d) + " from one)");
      else {
        // From both ends of the street the spawn point stands on.
        const RoadEdge& start = roads.Edges[static_cast<size_t>(edge)];
        // ReachableNodes() wants a position in roads.Nodes, while edges name their nodes by id.
        reachable = ReachableNodes(roads, static_cast<int>(NodeIndex(start.From)));
        const std::vector<bool> other = ReachableNodes(roads, static_cast<int>(NodeIndex(start.To)));
        for (size_t i = 0; i < reachable.size(); ++i) reachable[i] = reachable[i] || other[i];
      }
    }
    for (const MapPlace& p : places.All()) {
      if (!p.Link.empty() && !places.Find(p.Link)) Problem(f, PlaceAt(p) + ".link", "unknown reference \"" + p.Link + "\"");
      // Places inside an interior may lie outside the map's bounds, but their doors may not:
      // "interior/a" is excused, "interior/a/door" is not.
      const bool underground = p.Name.rfind("interior/", 0) == 0 && p.Name.find("/door") == std::string::npos;
      if (!underground && !layout.Bounds().Grown(1.0f).Contains({p.Position.x, p.Position.z}))
        Problem(f, PlaceAt(p), "outside the map");
      const bool fire = p.Name.rfind("fire/", 0) == 0;
      if (fire) FireOnStreet(p);
      const bool site = p.Name.rfind("site/", 0) == 0 && Depth(p.Name) == 2;
      const bool hospital = p.Name.rfind("hospital/", 0) == 0 && p.Name.size() > 8 && p.Name.ends_with("/dropoff");
      const bool station = p.Name.rfind("station/", 0) == 0;
      // The number of slashes picks the level: "site/crime/0" has two and goes on, as does
      // "fire/0" with one. "fire/0/a" stops here, though its street was checked above.
      if (!site && !hospital && !station && !(fire && Depth(p.Name) == 1)) continue;
      float d = 0.0f;
      const int edge = segments.Nearest({p.Position.x, p.Position.z}, d);
      // Sites must lie on the carriageway or just beside it, fires within 60 m of the nearest
      // edge, hospital drop-offs and stations within 30 m.
      const float reach = site ? SiteReach(edge) : (fire ? 30.0f + kFireReach : kDriveway);
      if (edge < 0 || d > reach) {
        Problem(f, PlaceAt(p), std::string(site ? "site" : "place") + " off the road graph (" + Away(d) + " from it)");
        continue;
      }
      // Reached when a lane leads onto the place's street from an end the spawn point reaches.
      const RoadEdge& e = roads.Edges[static_cast<size_t>(edge)];
      if (reachable.empty()) continue;
      // Forward lanes enter at From and backward lanes at To, as in ReachableNodes(). On a one-way
      // edge with forward lanes alone, reaching To does not help, since the place would lie
      // against the traffic.
      const bool reached = (e.LanesForward > 0 && reachable[NodeIndex(e.From)]) ||
                           (e.LanesBackward > 0 && reachable[NodeIndex(e.To)]);
      if (!reached)
        Problem(f, PlaceAt(p), hospital ? "unreachable hospital: no road leads there from spawn/0"
                                        : "unreachable by road from spawn/0");
    }
    for (const MapPlace* room : places.Children("interior"))
      for (const char* part : {"/door", "/entrance"})
        if (!places.Find(room->Name + part)) Problem(f, PlaceAt(*room), "has no \"" + room->Name + part + "\"");
  }

  static int Depth(const std::string& name) { return static_cast<int>(std::count(name.begin(), name.end(), '/')); }

  // Uses the direction with more lanes for both sides: 3.5 m lanes, two forward and one back, give
  // 3.5 * 2 + 1.5 = 8.5 m.
  float SiteReach(int edge) const {
    if (edge < 0) return 0.0f;
    const RoadEdge& e = roads.Edges[static_cast<size_t>(edge)];
    return e.LaneWidth * static_cast<float>(std::max(e.LanesForward, e.LanesBackward)) + 1.5f;
  }

  void FireOnStreet(const MapPlace& p) {
    const std::string& f = files.Places;
    // Comes first because an empty street would match the layout's unnamed roads.
    if (p.Street.empty()) {
      Problem(f, PlaceAt(p), "fire location without its street");
      return;
    }
    float best = std::numeric_limits<float>::max();
    bool known = false;
    for (const CityRoad& r : layout.Roads) {
      // A street may consist of several roads with the same name; the nearest one counts.
      if (r.Name != p.Street) continue;
      known = true;
      best = std::min(best, layout.DistanceOnMap(r.Area(), {p.Position.x, p.Position.z}));
    }
    if (!known)
      Problem(f, PlaceAt(p) + ".street", "unknown reference: no street is named \"" + p.Street + "\"");
    else if (best > kFireReach)
      Problem(f, PlaceAt(p), "fire location not on its street " + p.Street + " (" + Metres(best) + " from it)");
  }

  // Ids need not equal positions, hence the search. The id must belong to a node of the graph, as
  // the result does not tell an unknown one apart.
  size_t NodeIndex(int id) const {
    for (size_t i = 0; i < roads.Nodes.size(); ++i)
      if (roads.Nodes[i].Id == id) return i;
    return 0;
  }

  const CityLayout& layout;
  const RoadGraph& roads;
  const MapPlaces& places;
  const MapFileNames& files;
  Segments segments;
  MapAreaIndex streets;
  std::vector<MapProblem> problems;
};

}  // namespace

std::vector<MapProblem> CheckMap(const CityLayout& layout, const RoadGraph& roads, const MapPlaces& places,
                                 const MapFileNames& files) {
  return Checker(layout, roads, places, files).Run();
}

std::vector<bool> ReachableNodes(const RoadGraph& roads, int start) {
  std::map<int, size_t> index;
  for (size_t i = 0; i < roads.Nodes.size(); ++i) index[roads.Nodes[i].Id] = i;
  std::vector<std::vector<size_t>> next(roads.Nodes.size());
  for (const RoadEdge& e : roads.Edges) {
    auto from = index.find(e.From), to = index.find(e.To);
    // An edge naming a node the graph lacks is left out of the walk.
    if (from == index.end() || to == index.end()) continue;
    if (e.LanesForward > 0) next[from->second].push_back(to->second);
    if (e.LanesBackward > 0) next[to->second].push_back(from->second);
  }
  std::vector<bool> seen(roads.Nodes.size(), false);
  // A start outside the node list reaches nothing, not even itself.
  if (start < 0 || static_cast<size_t>(start) >= roads.Nodes.size()) return seen;
  std::deque<size_t> queue{static_cast<size_t>(start)};
  // Nodes are marked when queued, not when taken out, so none enters the queue twice and cycles
  // come to an end.
  seen[static_cast<size_t>(start)] = true;
  while (!queue.empty()) {
    const size_t n = queue.front();
    queue.pop_front();
    for (size_t m : next[n])
      if (!seen[m]) seen[m] = true, queue.push_back(m);
  }
  return seen;
}

// Builds the segment index anew on each call, which adds up over many queries. The reach is the
// map size instead of the usual 120 m. The distance is written even when the answer is -1, and
// then exceeds that reach.
int NearestEdge(const RoadGraph& roads, Vector3 p, float* distance) {
  float d = 0.0f;
  const int edge = Segments(roads).Nearest({p.x, p.z}, d, roads.MapSize);
  if (distance) *distance = d;
  return edge;
}

}  // namespace sv
