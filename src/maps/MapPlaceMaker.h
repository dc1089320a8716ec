#pragma once
// Turns a finished layout's features into named places: spawn points, hospitals and their bays, fire
// stations, interiors with their doors, fire locations on named streets, and job sites by the kerb.
// The designs say where; this says how a place of each kind is measured out.

#include <string>
#include <string_view>
#include <vector>

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"

namespace sv {

/// A road stretch and the side of it a place is on: +1 north (or east) of the centre line, -1 south (west).
struct Kerbside {
  const CityRoad* Road = nullptr;
  float Side = 1.0f;
};

class MapPlaceMaker {
 public:
  MapPlaceMaker(const CityLayout& layout, MapPlaces& places);

  void Spawn(Vector3 position, float facing);
  /// "hospital/i" and "hospital/i/dropoff" for every hospital, "station/fire/i" for every station,
  /// "interior/i" with its door, entrance and patient spot for every interior.
  void Buildings();

  /// A fire in the building of `street`'s blocks nearest `near`: three fires along its front.
  void BuildingFire(const std::string& name, std::string_view street, Vector2 near);
  /// A burning car in the kerb lane of `street` nearest `near`.
  void VehicleFire(const std::string& name, std::string_view street, Vector2 near);

  /// A job site of `kind` ("accident", ...) where the ambulance stops: the kerb lane of `at` a fraction
  /// `along` (-0.5..0.5) of the way along it, the patients on the pavement beside it.
  void Site(const std::string& kind, Kerbside at, float along, int patients = 1, const std::string& link = "");
  /// A job site at an interior's door; the patient waits in the room.
  void IndoorSite(const std::string& kind, int interior);
  /// A wreck lying on a person in the kerb lane of `at`, with a straight run-up behind it.
  void Trapped(Kerbside at, float along);

  /// Stretches with a block of `district` beside them, longest first; only those at least `minLength`.
  std::vector<Kerbside> Beside(CityDistrict district, float minLength) const;
  /// The kerbside nearest a point.
  Kerbside Nearest(Vector2 p) const;

 private:
  std::vector<const CityRoad*> Street(std::string_view name) const;
  Vector3 Lane(Kerbside at, float along) const;
  Vector3 Pavement(Kerbside at, float along, float extra) const;
  float Facing(Kerbside at) const;
  void FireLocation(const std::string& name, std::string_view street, const std::vector<Vector3>& points, float facing);
  int NextIndex(const std::string& kind);

  const CityLayout& layout;
  MapPlaces& places;
  std::vector<std::pair<std::string, int>> counts;
};

}  // namespace sv
