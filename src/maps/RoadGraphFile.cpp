/*
 * Reads a road graph from JSON and writes it back. ParseGraph takes the nodes first and gathers
 * their ids, then ParseEdge checks every edge against that set. A failed check ends the parse, and
 * the loaders pass on a graph only when no error came back. The writer leaves out empty names,
 * empty point lists and zero offsets, which the parser reads back as the same defaults.
 */
#include "maps/RoadGraphFile.h"

#include <cmath>
#include <set>

#include "platform/content/ContentNode.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

constexpr float kPositionLimit = 100000.0f;
// ParseSpeed compares against RoadSpeedClassName for each entry here, so reading and writing share
// one spelling. A new class needs an entry here as well as a case in that switch, or files that
// use it are refused.
constexpr RoadSpeedClass kSpeeds[] = {RoadSpeedClass::Lane, RoadSpeedClass::Street, RoadSpeedClass::Avenue,
                                      RoadSpeedClass::Highway};

RoadSpeedClass ParseSpeed(const ContentValue& v) {
  const std::string name = v.String();
  for (RoadSpeedClass speed : kSpeeds) {
    if (RoadSpeedClassName(speed) == name) return speed;
  }
  v.Fail("unknown speed class \"" + name + "\"");
}

// `nodes` must already hold every node id of the file, since an edge naming an id outside it is
// refused.
RoadEdge ParseEdge(const ContentValue& v, const std::set<int>& nodes, bool wraps) {
  v.OnlyKeys({"id", "from", "to", "lanes", "laneWidth", "speed", "name", "points", "wrapOffset"});
  RoadEdge edge;
  edge.Id = v["id"].Int(0, 1 << 30);
  edge.From = v["from"].Int(0, 1 << 30);
  edge.To = v["to"].Int(0, 1 << 30);
  if (!nodes.count(edge.From)) v["from"].Fail("no node has the id " + std::to_string(edge.From));
  if (!nodes.count(edge.To)) v["to"].Fail("no node has the id " + std::to_string(edge.To));
  std::vector<ContentValue> lanes = v["lanes"].Items(2, 2);
  edge.LanesForward = lanes[0].Int(0, 8);
  edge.LanesBackward = lanes[1].Int(0, 8);
  // Either direction alone may be 0, so [1, 0] is a valid one-way street and just [0, 0] fails.
  if (edge.LanesForward + edge.LanesBackward == 0) v["lanes"].Fail("a road needs at least one lane");
  edge.LaneWidth = v.Float("laneWidth", 3.5f, 2.0f, 6.0f);
  // Without the key the edge keeps RoadEdge's own default, Street.
  if (auto speed = v.Find("speed")) edge.Speed = ParseSpeed(*speed);
  edge.Name = v.String("name", "");
  if (auto points = v.Find("points")) {
    for (const ContentValue& p : points->Items()) edge.Points.push_back(p.Vec3(kPositionLimit));
  }
  if (auto offset = v.Find("wrapOffset")) {
    // The key itself is refused on a map that does not wrap, even with a zero offset.
    if (!wraps) offset->Fail("only a wrapping map has roads across its edge");
    edge.WrapOffset = offset->Vec3(kPositionLimit);
  }
  return edge;
}

RoadGraph ParseGraph(const ContentValue& root) {
  root.OnlyKeys({"version", "map", "mapSize", "wraps", "nodes", "edges"});
  root["version"].Int(kRoadGraphVersion, kRoadGraphVersion);
  RoadGraph graph;
  graph.MapName = root["map"].String();
  graph.MapSize = root["mapSize"].Float(100.0f, kPositionLimit);
  graph.Wraps = root["wraps"].Bool();
  std::set<int> ids;
  // A graph needs at least one node and may have up to 1048576; the list of edges may be empty.
  for (const ContentValue& v : root["nodes"].Items(1, 1u << 20)) {
    v.OnlyKeys({"id", "position"});
    RoadNode node{v["id"].Int(0, 1 << 30), v["position"].Vec3(kPositionLimit)};
    // insert reports false for an id already in the set, so one call both records and checks it.
    if (!ids.insert(node.Id).second) v["id"].Fail("the id " + std::to_string(node.Id) + " is used twice");
    graph.Nodes.push_back(node);
  }
  std::set<int> edgeIds;
  for (const ContentValue& v : root["edges"].Items()) {
    graph.Edges.push_back(ParseEdge(v, ids, graph.Wraps));
    // The edge is already in the graph when its id is tested, which does no harm: a failure drops
    // the whole graph.
    if (!edgeIds.insert(graph.Edges.back().Id).second)
      v["id"].Fail("the id " + std::to_string(graph.Edges.back().Id) + " is used twice");
  }
  return graph;
}

// Works in double so that the rounded value prints briefly: 3.456 becomes 345.6, then 346, then
// 3.46.
double Centimetres(float metres) { return std::round(double(metres) * 100.0) / 100.0; }

ContentNode Point(Vector3 p) {
  return ContentNode::Array().Push(Centimetres(p.x)).Push(Centimetres(p.y)).Push(Centimetres(p.z));
}

}  // namespace

std::string_view RoadSpeedClassName(RoadSpeedClass speed) {
  switch (speed) {
    case RoadSpeedClass::Lane: return "lane";
    case RoadSpeedClass::Street: return "street";
    case RoadSpeedClass::Avenue: return "avenue";
    case RoadSpeedClass::Highway: return "highway";
  }
  // Reached just for a value outside the enumerators; it matches RoadEdge's default.
  return "street";
}

RoadGraphLoad ParseRoadGraph(std::string_view text, std::string_view fileLabel) {
  RoadGraphLoad load;
  RoadGraph graph;
  load.Error = ReadContent(text, fileLabel, [&](const ContentValue& root) { graph = ParseGraph(root); });
  // The graph is parsed into a local first, so after an error load.Graph stays empty.
  if (load.Ok()) load.Graph = std::move(graph);
  return load;
}

RoadGraphLoad LoadRoadGraphFile(const std::filesystem::path& file) {
  RoadGraphLoad load;
  RoadGraph graph;
  load.Error = ReadContentFile(file, [&](const ContentValue& root) { graph = ParseGraph(root); });
  if (load.Ok()) {
    load.Graph = std::move(graph);
  } else {
    Log::Error("maps: " + load.Error);
  }
  return load;
}

std::string RoadGraphToJson(const RoadGraph& graph) {
  ContentNode nodes = ContentNode::Array();
  for (const RoadNode& node : graph.Nodes)
    nodes.Push(ContentNode::Object().Set("id", node.Id).Set("position", Point(node.Position)));
  ContentNode edges = ContentNode::Array();
  for (const RoadEdge& edge : graph.Edges) {
    ContentNode e = ContentNode::Object();
    e.Set("id", edge.Id).Set("from", edge.From).Set("to", edge.To);
    e.Set("lanes", ContentNode::Array().Push(edge.LanesForward).Push(edge.LanesBackward));
    e.Set("laneWidth", Centimetres(edge.LaneWidth)).Set("speed", RoadSpeedClassName(edge.Speed));
    if (!edge.Name.empty()) e.Set("name", edge.Name);
    if (!edge.Points.empty()) {
      ContentNode points = ContentNode::Array();
      for (Vector3 p : edge.Points) points.Push(Point(p));
      e.Set("points", points);
    }
    // A zero offset must stay out of the file: on a map that does not wrap, ParseEdge would refuse
    // to read it back.
    if (edge.WrapOffset.SqrMagnitude() > 0.0f) e.Set("wrapOffset", Point(edge.WrapOffset));
    edges.Push(e);
  }
  ContentNode root = ContentNode::Object();
  root.Set("version", kRoadGraphVersion).Set("map", graph.MapName).Set("mapSize", Centimetres(graph.MapSize));
  root.Set("wraps", graph.Wraps).Set("nodes", nodes).Set("edges", edges);
  return root.Dump(1) + "\n";
}

}  // namespace sv
