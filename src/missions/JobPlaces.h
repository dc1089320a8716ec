#pragma once
// The map places a job names, with what it wants of each: to drive into it, walk into it, go through
// its door, find a patient or a prop there. The content checker holds them against the map (every place
// there, every drive on the streets, every walk a short one), and the world uses the same list.

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

class AmbulanceMission;
class MapPlaces;
struct MapPlace;
struct RoadGraph;

struct JobPlaceUse {
  enum class Role {
    Drive,     ///< a zone the ambulance drives into
    Walk,      ///< a zone the player walks into
    Door,      ///< the outdoor door zone of an interior
    Interior,  ///< an interior entered
    Patient,   ///< where a patient lies (a set-up figure)
    Spot,      ///< where a prop of the set-up stands (a fire, a wreck, a door to break)
    Obstacle,  ///< a point the stretcher must keep `size` metres away from
  };
  std::string place;
  Role role = Role::Spot;
  /// Where the job file names it ("missionComponents[4].setDestination").
  std::string field;
  /// Spots and obstacles: metres from the place in its frame.
  Vector3 offset;
  /// Obstacles: the radius to keep out of, metres.
  float size = 0.0f;
  /// The step it belongs to.
  int step = 0;
};

/// Every place `job` names, in the order of its steps.
std::vector<JobPlaceUse> PlacesOf(const AmbulanceMission& job);

/// A point `offset` metres from `place` in its own frame: x across (to the right of its facing), y up,
/// z along its facing.
Vector3 PlaceSpotPosition(const MapPlace& place, Vector3 offset);

struct JobProblem {
  /// Where in the job file ("missionComponents[4].setDestination").
  std::string place;
  std::string what;
};

/// What keeps `job` from being played on the map of `places` and `roads`: a place the map lacks, a
/// drive to a place off the streets or on streets the spawn point does not reach, a walk or door too far
/// from where the ambulance stopped (or a patient indoors outside the room), a stretcher obstacle on top
/// of a patient. Empty when the job can be completed there.
std::vector<JobProblem> CheckJobOnMap(const AmbulanceMission& job, const MapPlaces& places,
                                      const RoadGraph& roads);

}  // namespace sv

namespace sv {

struct CityLayout;

/// Metres short of a wall that the player on foot (and the stretcher ahead of them) stops.
inline constexpr float kWalkerStopsShortOfWalls = 1.0f;
/// Metres round a fire within which its flames reach whoever stands there.
inline constexpr float kFlameReach = 1.0f;

/// The fires and stretcher keep-out points of `job` that no one on foot can come near: so far inside a
/// building of `town` that a player stopped at its wall is out of their reach.
std::vector<JobProblem> CheckJobFlames(const AmbulanceMission& job, const MapPlaces& places,
                                       const CityLayout& town);

}  // namespace sv
