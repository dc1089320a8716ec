/*
 * Turns a job's steps into a flat list of the map places they name, then tests that list against
 * the map. PlacesOf makes the list in step order, and both checkers start from it. CheckJobOnMap
 * follows the ambulance and the player through it, carrying the last stop along, and asks Streets
 * whether a drive can be reached by road. CheckJobFlames takes the fires and stretcher obstacles
 * and measures how deep they sit inside a building. Distances ignore height.
 */
#include "missions/JobPlaces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"
#include "maps/RoadGraph.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/AmbulanceDestructableComponent.h"
#include "missions/AmbulanceMission.h"
#include "missions/EnterInteriorComponent.h"
#include "missions/FPSDestinationComponent.h"
#include "missions/InjuredInfo.h"
#include "missions/LoadMission.h"
#include "missions/PlayerDestructableComponent.h"
#include "missions/StretcherObstacles.h"

namespace sv {

namespace {

using Type = MissionComponent::ComponentType;
using Role = JobPlaceUse::Role;

/// Metres from a place the ambulance drives to to the nearest street.
constexpr float kOffStreet = 25.0f;
/// Metres a player is asked to walk from where the ambulance stopped.
constexpr float kWalk = 60.0f;

std::string Field(int step, const std::string& rest) {
  return "missionComponents[" + std::to_string(step) + "]." + rest;
}

// Fires, wrecks and breakables all become spots, so the list name written into the field is what
// tells a fire from the rest. CheckJobFlames searches for it, and renaming "fires" here would
// silence that check.
void AddSetup(std::vector<JobPlaceUse>& uses, const MissionSetup& setup, int step) {
  const std::string at = "missionObject.";
  for (size_t k = 0; k < setup.patients.size(); ++k)
    uses.push_back({setup.patients[k].place, Role::Patient,
                    Field(step, at + "patients[" + std::to_string(k) + "].place"), setup.patients[k].offset,
                    0.0f, step});
  const std::pair<const std::vector<PlaceSpot>*, const char*> lists[] = {
      {&setup.fires, "fires"}, {&setup.wrecks, "wrecks"}, {&setup.breakables, "breakables"}};
  for (const auto& [spots, name] : lists)
    for (size_t k = 0; k < spots->size(); ++k)
      uses.push_back({(*spots)[k].place, Role::Spot, Field(step, at + name + "[" + std::to_string(k) + "]"),
                      (*spots)[k].offset, 0.0f, step});
}

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Projects p onto the segment and clamps to its ends. From (0, 0) to (10, 0) in x and z, the point
// (3, 4) gives t = 0.3 and a distance of 4, while (13, 4) gives t = 1.3, clamped to 1, and a
// distance of 5. A segment of no length measures to its start, which avoids a division by zero.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab{b.x - a.x, 0.0f, b.z - a.z};
  const float length2 = ab.x * ab.x + ab.z * ab.z;
  float t = length2 > 0.0f ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / length2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return FlatDistance(p, {a.x + ab.x * t, 0.0f, a.z + ab.z * t});
}

/// The streets joined to each other, and where a point meets them.
class Streets {
 public:
  // Each node starts as its own group and each edge merges the groups of its ends, whatever its
  // direction, so nodes share a root exactly when streets connect them. An edge naming an unknown
  // node joins nothing. The graph is kept by reference and must outlive this object.
  explicit Streets(const RoadGraph& graph) : graph(graph) {
    for (size_t i = 0; i < graph.Nodes.size(); ++i) index[graph.Nodes[i].Id] = static_cast<int>(i);
    group.resize(graph.Nodes.size());
    std::iota(group.begin(), group.end(), 0);
    for (const RoadEdge& e : graph.Edges)
      if (index.count(e.From) && index.count(e.To)) Join(index[e.From], index[e.To]);
  }
  /// The group of the street nearest `p` and its distance, or -1 without streets.
  int Nearest(Vector3 p, float& distance) {
    distance = std::numeric_limits<float>::max();
    int best = -1;
    for (const RoadEdge& e : graph.Edges) {
      const std::vector<Vector3> line = graph.Polyline(e);
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        const float d = DistanceToSegment(p, line[i], line[i + 1]);
        // The lookup is guarded because index[] would add an unknown id as node 0 and report the
        // wrong group.
        if (d < distance && index.count(e.From)) distance = d, best = Root(index[e.From]);
      }
    }
    return best;
  }

 private:
  int Root(int i) { return group[i] == i ? i : group[i] = Root(group[i]); }
  void Join(int a, int b) { group[Root(a)] = Root(b); }

  const RoadGraph& graph;
  std::map<int, int> index;
  std::vector<int> group;
};

}  // namespace

Vector3 PlaceSpotPosition(const MapPlace& place, Vector3 offset) {
  const Vector3 forward = place.Forward();
  // A quarter turn of the facing on the ground. Facing (0, 0, 1) gives right (1, 0, 0), so an
  // offset of (2, 0, 3) from a place at (10, 0, 10) lands on (12, 0, 13).
  const Vector3 right{forward.z, 0.0f, -forward.x};
  return place.Position + right * offset.x + Vector3::up() * offset.y + forward * offset.z;
}

// The type tag picks the class a step is cast to, so a tag must match the class the step was built
// as. Types without a case add nothing. CheckJobOnMap relies on the step order to know which stop
// a walk starts from.
std::vector<JobPlaceUse> PlacesOf(const AmbulanceMission& job) {
  std::vector<JobPlaceUse> uses;
  for (int i = 0; i < job.Count(); ++i) {
    const MissionComponent& c = *job[i];
    switch (c.type) {
      case Type::AmbulanceDestination:
        uses.push_back({static_cast<const AmbulanceDestinationComponent&>(c).setDestination.Place,
                        Role::Drive,
                        Field(i, "setDestination"),
                        {},
                        0.0f,
                        i});
        break;
      case Type::FPSDesination:
      case Type::PersonDestination:
        uses.push_back({static_cast<const FPSDestinationComponent&>(c).setDestination.Place,
                        Role::Walk,
                        Field(i, "setDestination"),
                        {},
                        0.0f,
                        i});
        break;
      case Type::EnterInterior: {
        const auto& enter = static_cast<const EnterInteriorComponent&>(c);
        uses.push_back({enter.entranceTrigger.Place, Role::Door, Field(i, "entranceTrigger"), {}, 0.0f, i});
        uses.push_back({enter.interior.Place, Role::Interior, Field(i, "interior"), {}, 0.0f, i});
        break;
      }
      case Type::InjuredInfo:
        uses.push_back(
            {static_cast<const InjuredInfo&>(c).Human.Place, Role::Patient, Field(i, "Human"), {}, 0.0f, i});
        break;
      case Type::LoadMission: AddSetup(uses, static_cast<const LoadMission&>(c).setup, i); break;
      case Type::StretcherObstacles: {
        const auto& list = static_cast<const StretcherObstacles&>(c).obstacles;
        for (size_t k = 0; k < list.size(); ++k)
          uses.push_back({list[k].obstacle.Place, Role::Obstacle,
                          Field(i, "obstacles[" + std::to_string(k) + "].obstacle"), list[k].offset,
                          list[k].size, i});
        break;
      }
      case Type::AmbulanceDestructable:
        uses.push_back({static_cast<const AmbulanceDestructableComponent&>(c).destructable.Place,
                        Role::Spot,
                        Field(i, "destructable"),
                        {},
                        0.0f,
                        i});
        break;
      case Type::PlayerDestructable:
        uses.push_back({static_cast<const PlayerDestructableComponent&>(c).destructable.Place,
                        Role::Spot,
                        Field(i, "destructable"),
                        {},
                        0.0f,
                        i});
        break;
      default: break;
    }
  }
  return uses;
}

// Reports at most one problem for each place used, then one more if the job delivers to a hospital
// and no drop-off can be reached.
std::vector<JobProblem> CheckJobOnMap(const AmbulanceMission& job, const MapPlaces& places,
                                      const RoadGraph& roads) {
  std::vector<JobProblem> problems;
  Streets streets(roads);
  float gap = 0.0f;
  const MapPlace* spawn = places.Find("spawn/0");
  // Without a spawn place this is -1, which no street group matches, so even drives right beside a
  // street are then reported as not reached.
  const int reached = spawn ? streets.Nearest(spawn->Position, gap) : -1;
  const std::vector<JobPlaceUse> uses = PlacesOf(job);

  // Collected before the main pass, since an obstacle may be listed ahead of the patient it
  // covers.
  std::vector<Vector3> patients;
  for (const JobPlaceUse& use : uses)
    if (use.role == Role::Patient)
      if (const MapPlace* p = places.Find(use.place)) patients.push_back(PlaceSpotPosition(*p, use.offset));

  // The room the player is in at each step: from the step after entering one to leaving it.
  std::vector<const MapPlace*> roomAt(static_cast<size_t>(job.Count()), nullptr);
  const MapPlace* room = nullptr;
  for (int i = 0; i < job.Count(); ++i) {
    // Leaving is applied before the step is recorded and entering after it, so both of those steps
    // count as outdoors. With an entry at step 3 and an exit at step 6, the room holds for steps 4
    // and 5.
    if (job[i]->type == Type::ExitInterior) room = nullptr;
    roomAt[static_cast<size_t>(i)] = room;
    if (job[i]->type == Type::EnterInterior)
      room = places.Find(static_cast<const EnterInteriorComponent&>(*job[i]).interior.Place);
  }

  const MapPlace* stop = nullptr;  // where the ambulance last stopped
  bool drove = false;
  for (const JobPlaceUse& use : uses) {
    const MapPlace* place = places.Find(use.place);
    // Set before the missing place is handled, so a drive to nowhere still counts as driving and
    // later walks are not reported as coming before it.
    if (use.role == Role::Drive) drove = true;
    if (!place) {
      problems.push_back({use.field, "no place \"" + use.place + "\" on " + places.MapName});
      // The walks after a drive to nowhere are not blamed for it.
      if (use.role == Role::Drive) stop = nullptr;
      continue;
    }
    const MapPlace* interior = roomAt[static_cast<size_t>(use.step)];
    switch (use.role) {
      case Role::Drive: {
        const int group = streets.Nearest(place->Position, gap);
        if (gap > kOffStreet)
          problems.push_back({use.field, "\"" + use.place + "\" is " + std::to_string(static_cast<int>(gap)) +
                                             " m from the nearest street"});
        else if (group != reached)
          problems.push_back(
              {use.field, "the streets from the spawn point do not reach \"" + use.place + "\""});
        // A stop that cannot be reached is not held against the walks from it as well.
        stop = gap <= kOffStreet && group == reached ? place : nullptr;
        break;
      }
      case Role::Walk:
      case Role::Door:
        if (interior) {
          // Leaves space for the corners: half the diagonal of a square room is about 0.71 of its
          // side. A room of 8 by 6 metres gives 8 * 0.75 + 1 = 7 metres.
          const float reach = std::max(interior->Size.x, interior->Size.z) * 0.75f + 1.0f;
          if (FlatDistance(place->Position, interior->Position) > reach)
            problems.push_back({use.field, "\"" + use.place + "\" is outside \"" + interior->Name + "\""});
        } else if (!drove) {
          problems.push_back({use.field, "the job walks to \"" + use.place + "\" before it drives anywhere"});
        } else if (stop && FlatDistance(place->Position, stop->Position) > kWalk) {
          problems.push_back({use.field, "\"" + use.place + "\" is more than " + std::to_string(int(kWalk)) +
                                             " m on foot from \"" + stop->Name + "\""});
        }
        break;
      case Role::Obstacle: {
        const Vector3 at = PlaceSpotPosition(*place, use.offset);
        // Half a metre is added to the radius: with a size of 2, a patient 2.4 metres away is
        // covered and one at 2.5 is not.
        const bool covers = std::any_of(patients.begin(), patients.end(), [&](Vector3 patient) {
          return FlatDistance(at, patient) < use.size + 0.5f;
        });
        if (covers)
          problems.push_back({use.field, "the obstacle covers a patient: the stretcher could not leave"});
        break;
      }
      default: break;
    }
  }
  const bool delivers = std::any_of(job.missionComponents.begin(), job.missionComponents.end(),
                                    [](const auto& c) { return c && c->type == Type::HospitalDestination; });
  bool hospital = false;
  // One drop-off on connected streets is enough, and hospitals without one are passed over.
  // Nearest has to run before gap is read, as it is the call that fills it.
  for (const MapPlace* h : places.Children("hospital"))
    if (const MapPlace* bay = places.Find(h->Name + "/dropoff"))
      hospital = hospital || (streets.Nearest(bay->Position, gap) == reached && gap <= kOffStreet);
  if (delivers && !hospital)
    problems.push_back(
        {"missionComponents", "no hospital drop-off of " + places.MapName + " is on the streets"});
  return problems;
}

}  // namespace sv

namespace sv {

std::vector<JobProblem> CheckJobFlames(const AmbulanceMission& job, const MapPlaces& places,
                                       const CityLayout& town) {
  std::vector<JobProblem> problems;
  for (const JobPlaceUse& use : PlacesOf(job)) {
    const bool fire = use.role == Role::Spot && use.field.find(".fires[") != std::string::npos;
    if (!fire && use.role != Role::Obstacle) continue;
    const MapPlace* place = places.Find(use.place);
    if (!place) continue;  // reported with the places
    const Vector3 at = PlaceSpotPosition(*place, use.offset);
    // The rooms of interiors lie below the town, apart from its buildings.
    if (at.y < -5.0f) continue;
    const float reach = fire ? kFlameReach : use.size;
    for (const CityBlock& block : town.Blocks)
      for (const CityBuilding& building : block.Buildings) {
        // Nearest a player gets: the wall less the distance they stop short of it.
        const CityRect walls = building.Footprint();
        if (!walls.Contains({at.x, at.z})) continue;
        // Metres to the nearest wall, where the rectangle's y holds the world's z. In a footprint
        // of 0 to 20 by 0 to 10, the point (18, 5) is 2 deep.
        const float depth =
            std::min({at.x - walls.Min.x, walls.Max.x - at.x, at.z - walls.Min.y, walls.Max.y - at.z});
        // For a point 2 metres deep, a player stopped at the wall is 3 away: beyond a fire's reach
        // of 1, so a fire is reported, but within a keep-out radius of 3.5, so such an obstacle is
        // not.
        if (depth + kWalkerStopsShortOfWalls > reach)
          problems.push_back({use.field, (fire ? "the fire" : "the keep-out point") + std::string(" is ") +
                                             std::to_string(std::lround(depth)) +
                                             " m inside a building: no player can come near it"});
      }
  }
  return problems;
}

}  // namespace sv
