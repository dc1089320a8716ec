/*
 * Turns a finished layout into named places, each with a position, facing, size, street and link.
 * Fixed features such as hospitals and rooms are numbered by their position in the layout, while
 * spawns and sites count up per kind. Street places start from a Kerbside, a road with a side of
 * -1 or 1, which Lane and Pavement turn into points. Kerbsides and street lists point into the
 * layout's roads, so that list must not change while they are in use. Buildings must run before
 * IndoorSite, which looks up a place it adds.
 */
#include "maps/MapPlaceMaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sv {

namespace {

constexpr float kPi = 3.14159265f;

// Gives 0 for +y and 90 for +x, within 0 up to 360. A direction of (-0, -1), as negating a front
// can produce, comes out of atan2 as -180 and ends as 180. Angles a hair below 360 become 0, so
// one direction does not get two values.
float Degrees(Vector2 direction) {
  float d = std::atan2(direction.x, direction.y) * 180.0f / kPi;
  if (d < 0.0f) d += 360.0f;
  return d >= 359.995f ? 0.0f : d;
}

// The inverse of Degrees: 0 gives (0, 1) and 90 gives (1, 0), apart from rounding.
Vector2 FromDegrees(float degrees) {
  const float r = degrees * kPi / 180.0f;
  return {std::sin(r), std::cos(r)};
}

/// The facade of `b` that faces the road: its middle and outward normal.
void FrontOf(const CityBuilding& b, const CityRoad& road, Vector2& middle, Vector2& out) {
  // The road's direction picks the axis and the side its centre lies on picks the facade. For a
  // road at y = 50 and a building 10 m deep at y = 30, the normal is (0, 1) and the middle lies at
  // y = 35.
  const CityRect f = b.Footprint();
  if (road.AlongX) {
    const bool north = road.Center.y > b.Center.y;
    out = {0.0f, north ? 1.0f : -1.0f};
    middle = {b.Center.x, north ? f.Max.y : f.Min.y};
  } else {
    const bool east = road.Center.x > b.Center.x;
    out = {east ? 1.0f : -1.0f, 0.0f};
    middle = {east ? f.Max.x : f.Min.x, b.Center.y};
  }
}

}  // namespace

MapPlaceMaker::MapPlaceMaker(const CityLayout& layout, MapPlaces& places) : layout(layout), places(places) {
  places.MapName = layout.Name;
}

// Returns the count before raising it, so a kind is numbered 0, 1, 2. The whole string is the key:
// Site with the kind "trapped" shares its numbers with Trapped.
int MapPlaceMaker::NextIndex(const std::string& kind) {
  for (auto& [name, count] : counts)
    if (name == kind) return count++;
  counts.push_back({kind, 1});
  return 0;
}

void MapPlaceMaker::Spawn(Vector3 position, float facing) {
  const int i = NextIndex("spawn");
  places.Add({"spawn/" + std::to_string(i), position, facing, {3.0f, 2.0f, 7.0f}, "", ""});
}

void MapPlaceMaker::Buildings() {
  const float kerb = layout.KerbHeight;
  for (size_t i = 0; i < layout.Hospitals.size(); ++i) {
    const CityHospital& h = layout.Hospitals[i];
    const std::string name = "hospital/" + std::to_string(i);
    const Vector2 toBay = h.Bay.Center() - h.Center;
    // The longer component decides, so an offset of (3, -20) gives a front of (0, -1). Equal
    // components go to the y axis.
    const Vector2 front = std::fabs(toBay.x) > std::fabs(toBay.y) ? Vector2{toBay.x > 0 ? 1.0f : -1.0f, 0.0f}
                                                                    : Vector2{0.0f, toBay.y > 0 ? 1.0f : -1.0f};
    places.Add({name, {h.Center.x, kerb, h.Center.y}, Degrees(front), {h.Size.x, h.Size.y, h.Size.z}, "", ""});
    const Vector2 bay = h.Bay.Center(), size = h.Bay.Size();
    // The bay's facing points in from the street, the way an ambulance drives into it.
    const bool across = front.x != 0.0f;
    // The box is measured across and along the facing, so the sides swap when the front looks east
    // or west: a bay 6 m in x and 12 m in y is then 12 wide and 6 deep.
    places.Add({name + "/dropoff", {bay.x, kerb, bay.y}, Degrees(-front),
                {across ? size.y : size.x, 3.0f, across ? size.x : size.y}, "", ""});
  }
  for (size_t i = 0; i < layout.Stations.size(); ++i) {
    const CityStation& s = layout.Stations[i];
    // The place sits on the apron, not the building; the way from building to apron gives the
    // facing, so it looks out of the doors.
    const Vector2 c = s.Apron.Center(), out = c - s.Center;
    const Vector2 front = std::fabs(out.x) > std::fabs(out.y) ? Vector2{out.x > 0 ? 1.0f : -1.0f, 0.0f}
                                                                : Vector2{0.0f, out.y > 0 ? 1.0f : -1.0f};
    const Vector2 size = s.Apron.Size();
    const bool across = front.x != 0.0f;
    places.Add({"station/fire/" + std::to_string(i), {c.x, kerb, c.y}, Degrees(front),
                {across ? size.y : size.x, 4.0f, across ? size.x : size.y}, "", ""});
  }
  for (size_t i = 0; i < layout.Interiors.size(); ++i) {
    const CityInterior& room = layout.Interiors[i];
    const std::string name = "interior/" + std::to_string(i);
    const Vector2 out = FromDegrees(room.Facing);
    const Vector3 out3{out.x, 0.0f, out.y};
    places.Add({name, room.RoomCenter, room.Facing, room.RoomSize, "", ""});
    // With the centre 0.8 m out and a depth of 1.6 m, the trigger begins right at the door.
    places.Add({name + "/door", Vector3{room.Door.x, kerb, room.Door.y} + out3 * 0.8f, room.Facing,
                {1.6f, 2.4f, 1.6f}, "", ""});
    // Inside, the same distance from the door wall as the outdoor trigger is from the door.
    const Vector3 wall = room.RoomCenter + out3 * (room.RoomSize.z * 0.5f);
    places.Add({name + "/entrance", wall - out3 * 2.5f, room.Facing, {1.6f, 2.4f, 1.6f}, "", ""});
    // Behind the middle as seen from the door: 2 m past it in a room 10 m deep. IndoorSite finds
    // this place by its name.
    places.Add({name + "/patient", room.RoomCenter - out3 * (room.RoomSize.z * 0.2f), room.Facing,
                {2.0f, 1.0f, 2.0f}, "", ""});
  }
}

std::vector<const CityRoad*> MapPlaceMaker::Street(std::string_view name) const {
  std::vector<const CityRoad*> out;
  for (const CityRoad& r : layout.Roads)
    if (r.Name == name) out.push_back(&r);
  return out;
}

Vector3 MapPlaceMaker::Lane(Kerbside at, float along) const {
  const CityRoad& r = *at.Road;
  // The middle of the outermost lane on that side: two lanes of 3.5 m give 5.25 m from the centre
  // line. `along` is a fraction of the length, 0 in the middle and 0.5 at an end.
  const float offset = at.Side * r.LaneWidth() * (static_cast<float>(r.Lanes) - 0.5f);
  const float t = along * r.Length;
  return r.AlongX ? Vector3{r.Center.x + t, 0.0f, r.Center.y + offset} : Vector3{r.Center.x + offset, 0.0f, r.Center.y + t};
}

Vector3 MapPlaceMaker::Pavement(Kerbside at, float along, float extra) const {
  const CityRoad& r = *at.Road;
  // 1.8 m beyond the road's edge, so 7.8 m from the centre of a road 12 m wide. Unlike `along`,
  // `extra` is in metres.
  const float offset = at.Side * (r.Width * 0.5f + 1.8f);
  const float t = along * r.Length + extra;
  return r.AlongX ? Vector3{r.Center.x + t, layout.KerbHeight, r.Center.y + offset}
                  : Vector3{r.Center.x + offset, layout.KerbHeight, r.Center.y + t};
}

// Looks the way `along` grows, on either side of the road. Trapped relies on this: its approach
// has the smaller `along` and so faces the car.
float MapPlaceMaker::Facing(Kerbside at) const { return at.Road->AlongX ? 90.0f : 0.0f; }

void MapPlaceMaker::FireLocation(const std::string& name, std::string_view street, const std::vector<Vector3>& points,
                                 float facing) {
  // Needs at least one point, since the first one starts the bounds.
  Vector3 mid, lo = points[0], hi = points[0];
  for (Vector3 p : points) {
    mid += p / static_cast<float>(points.size());
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  const std::string base = "fire/" + name;
  // Flat sides are raised to 2 m before the 2 m margin is added: points spanning 14 m in a line
  // give 16 by 4 by 4.
  places.Add({base, mid, facing, Vector3::Max(hi - lo, {2.0f, 2.0f, 2.0f}) + Vector3{2.0f, 2.0f, 2.0f},
              std::string(street), ""});
  for (size_t i = 0; i < points.size(); ++i)
    places.Add({base + "/" + std::to_string(i), points[i], facing, {2.0f, 2.0f, 2.0f}, std::string(street), ""});
}

void MapPlaceMaker::BuildingFire(const std::string& name, std::string_view street, Vector2 near) {
  const CityBuilding* best = nullptr;
  const CityRoad* bestRoad = nullptr;
  // Buildings whose front is on this street; in the country, farm buildings stand further back.
  for (float setBack : {14.0f, 45.0f}) {
    float bestDistance = std::numeric_limits<float>::max();
    for (const CityRoad* road : Street(street)) {
      // Grown by a metre so that blocks which merely touch the road's edge count as overlapping.
      const CityRect kerbs = road->Area().Grown(1.0f);
      for (const CityBlock& block : layout.Blocks) {
        if (!block.Area.Overlaps(kerbs)) continue;
        for (const CityBuilding& b : block.Buildings) {
          // Measured to the building's centre, hence the half size: a 20 by 12 m building passes
          // the first round up to 24 m from the road.
          if (road->Area().Distance(b.Center) > std::max(b.Size.x, b.Size.z) * 0.5f + setBack) continue;
          const float d = Vector2::Distance(b.Center, near);
          if (d < bestDistance) bestDistance = d, best = &b, bestRoad = road;
        }
      }
    }
    // The wider set-back is tried only when the first finds nothing, so a far building never beats
    // one at the street.
    if (best) break;
  }
  if (!best) return;
  Vector2 middle, out;
  FrontOf(*best, *bestRoad, middle, out);
  const float facade = bestRoad->AlongX ? best->Size.x : best->Size.z;
  // Keeps the outer points on the facade: 10 m of front gives steps of 3.5 m, and from 20 m on the
  // step stays at 7.
  const float step = std::min(7.0f, facade * 0.35f);
  std::vector<Vector3> points;
  for (float k : {-1.0f, 0.0f, 1.0f}) {
    const Vector2 along = bestRoad->AlongX ? Vector2{k * step, 0.0f} : Vector2{0.0f, k * step};
    const Vector2 p = middle + out * 0.8f + along;
    points.push_back({p.x, layout.KerbHeight, p.y});
  }
  FireLocation(name, street, points, Degrees(out));
}

void MapPlaceMaker::VehicleFire(const std::string& name, std::string_view street, Vector2 near) {
  Kerbside best;
  float along = 0.0f, bestDistance = std::numeric_limits<float>::max();
  for (const CityRoad* road : Street(street)) {
    const Vector2 rel = near - road->Center;
    // Projects `near` onto the road as a fraction of its length, and the limit keeps the car out
    // of the last tenth at either end.
    const float t = std::clamp((road->AlongX ? rel.x : rel.y) / road->Length, -0.4f, 0.4f);
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 p = Lane({road, side}, t);
      const float d = Vector2::Distance({p.x, p.z}, near);
      if (d < bestDistance) bestDistance = d, best = {road, side}, along = t;
    }
  }
  if (!best.Road) return;
  std::vector<Vector3> points;
  // Bonnet, cabin and boot of one car.
  for (float k : {-1.6f, 0.0f, 1.6f}) {
    // Lane wants a fraction, so metres are divided by the length: 1.6 m on an 80 m road is 0.02.
    const Vector3 p = Lane(best, along + k / best.Road->Length);
    points.push_back({p.x, 0.6f, p.z});
  }
  FireLocation(name, street, points, Facing(best));
}

void MapPlaceMaker::Site(const std::string& kind, Kerbside at, float along, int patients, const std::string& link) {
  const std::string name = "site/" + kind + "/" + std::to_string(NextIndex("site/" + kind));
  const CityRoad& r = *at.Road;
  places.Add({name, Lane(at, along), Facing(at), {r.LaneWidth() * static_cast<float>(r.Lanes) + 1.0f, 4.0f, 14.0f},
              r.Name, link});
  // Patients lie in a row on the pavement, 2.5 m apart, starting level with the site.
  for (int i = 0; i < patients; ++i)
    places.Add({name + "/patient/" + std::to_string(i), Pavement(at, along, 2.5f * static_cast<float>(i)),
                Facing(at), {2.0f, 1.0f, 2.0f}, r.Name, ""});
}

void MapPlaceMaker::IndoorSite(const std::string& kind, int interior) {
  const CityInterior& room = layout.Interiors[static_cast<size_t>(interior)];
  const Kerbside at = Nearest(room.Door);
  const CityRoad& r = *at.Road;
  const Vector2 rel = room.Door - r.Center;
  const float along = std::clamp((r.AlongX ? rel.x : rel.y) / r.Length, -0.45f, 0.45f);
  const std::string name = "site/" + kind + "/" + std::to_string(NextIndex("site/" + kind));
  const std::string link = "interior/" + std::to_string(interior);
  places.Add({name, Lane(at, along), Facing(at), {r.LaneWidth() * static_cast<float>(r.Lanes) + 1.0f, 4.0f, 14.0f},
              r.Name, link});
  // The lookup is used without a check, so Buildings must already have added this room's patient
  // place.
  places.Add({name + "/patient/0", places.Find(link + "/patient")->Position, room.Facing, {2.0f, 1.0f, 2.0f}, r.Name,
              link});
}

void MapPlaceMaker::Trapped(Kerbside at, float along) {
  const std::string name = "site/trapped/" + std::to_string(NextIndex("site/trapped"));
  const CityRoad& r = *at.Road;
  // Nothing limits the approach to the road: on a 100 m road, `along` = 0.2 puts it at -0.1, but
  // anything below -0.2 would put it past the end.
  places.Add({name, Lane(at, along), Facing(at), {2.0f, 1.6f, 4.5f}, r.Name, ""});
  // Where the ambulance sets off to ram it: 30 m back along the same lane.
  places.Add({name + "/approach", Lane(at, along - 30.0f / r.Length), Facing(at),
              {r.LaneWidth() * static_cast<float>(r.Lanes), 4.0f, 10.0f}, r.Name, ""});
}

std::vector<Kerbside> MapPlaceMaker::Beside(CityDistrict district, float minLength) const {
  std::vector<Kerbside> out;
  for (const CityRoad& r : layout.Roads) {
    if (r.Length < minLength) continue;
    for (float side : {-1.0f, 1.0f}) {
      // A side is judged by one point, the pavement at the road's middle; a block of the district
      // elsewhere along the road does not count.
      const Vector3 p = Pavement({&r, side}, 0.0f, 0.0f);
      for (const CityBlock& b : layout.Blocks)
        if (b.District == district && b.BlockKind == CityBlock::Kind::Buildings && b.Area.Contains({p.x, p.z})) {
          out.push_back({&r, side});
          break;
        }
    }
  }
  // Longest roads come first, and the stable sort keeps equal ones in layout order so the result
  // is repeatable.
  std::stable_sort(out.begin(), out.end(), [](const Kerbside& a, const Kerbside& b) { return a.Road->Length > b.Road->Length; });
  return out;
}

Kerbside MapPlaceMaker::Nearest(Vector2 p) const {
  Kerbside best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const CityRoad& r : layout.Roads) {
    const float d = r.Area().Distance(p);
    if (d < bestDistance) {
      bestDistance = d;
      // The sign of the offset from the centre line gives the side, with a point right on the line
      // counted as 1. Without roads the result has no road, which IndoorSite does not expect.
      best = {&r, (r.AlongX ? p.y - r.Center.y : p.x - r.Center.x) >= 0.0f ? 1.0f : -1.0f};
    }
  }
  return best;
}

}  // namespace sv
