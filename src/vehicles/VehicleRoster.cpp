/*
 * Turns the JSON roster into a list of vehicle entries, all or nothing. Both entry points pass
 * ReadRoster to the content reader, which hands back an error text that is empty on success.
 * ReadRoster checks the version and the count, then reads the vehicles in file order, and each
 * nested object has its own reader. Most optional values fall back to the default already in the
 * entry, so those defaults are part of the file format. The readers rely on Fail not returning:
 * the code after a failed check assumes that the check held.
 */
#include "vehicles/VehicleRoster.h"

#include <limits>
#include <set>

#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

// The largest finite float, used as a bound where a value needs no practical upper limit.
constexpr float kLarge = std::numeric_limits<float>::max();

/// An optional number above 0.
float Positive(const ContentValue& object, std::string_view key, float fallback) {
  const std::optional<ContentValue> v = object.Find(key);
  if (!v) return fallback;
  const float f = v->Float(-kLarge, kLarge);
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // along with zero and negative numbers.
  if (!(f > 0.0f)) v->Fail("must be above 0");
  return f;
}

/// Three sizes above 0 (metres).
Vector3 Size(const ContentValue& object, std::string_view key, Vector3 fallback) {
  const std::optional<ContentValue> v = object.Find(key);
  if (!v) return fallback;
  const Vector3 size = v->Vec3(kLarge);
  // One bad component rejects the whole size; the fallback is used only when the key is absent,
  // never for a single axis.
  if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) v->Fail("sizes must be numbers above 0");
  return size;
}

void ReadUnlock(const ContentValue& u, VehicleRosterEntry& e) {
  u.OnlyKeys({"miles", "jobs", "hours"});
  e.MilesNeeded = u.Float("miles", 0.0f, 0.0f, kLarge);
  e.JobsNeeded = u.Int("jobs", 0, 0, 1000000);
  e.HoursNeeded = u.Float("hours", 0.0f, 0.0f, kLarge);
}

void ReadSirens(const ContentValue& sirens, VehicleRosterEntry& e) {
  for (const ContentValue& s : sirens.Items()) {
    // An item that is not a string becomes an empty name, which matches no siren and so gets the
    // same message as a misspelt one.
    const std::string name = s.IsString() ? s.String() : std::string();
    // Points at the entry's flag for this siren, so the flag itself doubles as the duplicate
    // check: for ["Wail", "Wail"] the second item finds HasWail already true and fails.
    bool* slot = name == "Stinger" ? &e.HasStinger
                 : name == "Wail"  ? &e.HasWail
                 : name == "Yelp"  ? &e.HasYelp
                                   : nullptr;
    if (!slot) s.Fail("must be \"Stinger\", \"Wail\" or \"Yelp\"");
    if (*slot) s.Fail("listed twice");
    *slot = true;
  }
}

void ReadTuning(const ContentValue& t, VehicleSettings& tuning) {
  t.OnlyKeys({"mass", "maxDriveForce", "maxDrivePower", "forwardSpeedLimit", "reverseSpeedLimit"});
  tuning.Mass = Positive(t, "mass", tuning.Mass);
  tuning.MaxDriveForce = Positive(t, "maxDriveForce", tuning.MaxDriveForce);
  if (t.Has("maxDrivePower")) tuning.MaxDrivePower = Positive(t, "maxDrivePower", tuning.MaxDrivePower);
  tuning.ForwardSpeedLimit = Positive(t, "forwardSpeedLimit", tuning.ForwardSpeedLimit);
  tuning.ReverseSpeedLimit = Positive(t, "reverseSpeedLimit", tuning.ReverseSpeedLimit);
}

void ReadBody(const ContentValue& b, VehicleRosterEntry& e) {
  b.OnlyKeys({"size", "halfTrack", "halfBase", "wheelRadius"});
  e.BodySize = Size(b, "size", e.BodySize);
  e.HalfTrack = Positive(b, "halfTrack", e.HalfTrack);
  e.HalfBase = Positive(b, "halfBase", e.HalfBase);
  e.WheelRadius = Positive(b, "wheelRadius", e.WheelRadius);
}

void ReadLoader(const ContentValue& l, TrailerTuning& t) {
  l.OnlyKeys({"rate", "parts"});
  t.LoaderRate = Positive(l, "rate", t.LoaderRate);
  if (const std::optional<ContentValue> parts = l.Find("parts")) {
    // A given list replaces the default parts instead of adding to them. An empty list leaves no
    // parts, while a missing key keeps the defaults.
    t.LoaderParts.clear();
    for (const ContentValue& part : parts->Items(0, 4)) {
      part.OnlyKeys({"down", "stroke"});
      t.LoaderParts.push_back({part["down"].Vec3(360.0f), part["stroke"].Vec3(360.0f)});
    }
  }
}

TrailerSpec ReadTrailer(const ContentValue& tr) {
  tr.OnlyKeys({"mass", "size", "halfTrack", "axleZ", "hitch", "tearForce", "afterTear", "loader"});
  TrailerSpec spec;
  spec.Mass = Positive(tr, "mass", spec.Mass);
  spec.Size = Size(tr, "size", spec.Size);
  spec.HalfTrack = Positive(tr, "halfTrack", spec.HalfTrack);
  spec.AxleZ = tr.Float("axleZ", spec.AxleZ, -100.0f, 100.0f);
  TrailerTuning& t = spec.Tuning;
  if (const std::optional<ContentValue> hitch = tr.Find("hitch")) {
    // The pair is height first, then distance back: [0.85, 2.25] gives HitchUp 0.85 and HitchBack
    // 2.25.
    const Vector2 upBack = hitch->Vec2(20.0f);
    t.HitchUp = upBack.x;
    t.HitchBack = upBack.y;
  }
  t.TearForce = tr.Float("tearForce", t.TearForce, 0.0f, kLarge);
  if (const std::optional<ContentValue> after = tr.Find("afterTear")) {
    after->OnlyKeys({"driveForce", "speedLimit"});
    t.TornDriveForceShare = after->Float("driveForce", t.TornDriveForceShare, 0.0f, 1.0f);
    t.TornSpeedLimitShare = after->Float("speedLimit", t.TornSpeedLimitShare, 0.0f, 1.0f);
  }
  if (const std::optional<ContentValue> loader = tr.Find("loader")) ReadLoader(*loader, t);
  return spec;
}

VehicleRosterEntry ReadVehicle(const ContentValue& v, bool first) {
  v.OnlyKeys({"name", "unlock", "waterCapacity", "fireEngine", "sirens", "tuning", "body", "trailer"});
  VehicleRosterEntry e;
  e.Name = v["name"].String();
  if (e.Name.empty()) v["name"].Fail("must be a non-empty text");
  if (const std::optional<ContentValue> unlock = v.Find("unlock")) {
    ReadUnlock(*unlock, e);
    // Tests the values, not the presence of the key, so a first vehicle with explicit zeros passes
    // while one with "jobs": 1 fails.
    if (first && (e.MilesNeeded > 0.0f || e.JobsNeeded > 0 || e.HoursNeeded > 0.0f))
      unlock->Fail("the first vehicle is always usable and takes no threshold");
  }
  e.WaterCapacity = Positive(v, "waterCapacity", 1.0f);
  e.IsFireEngine = v.Bool("fireEngine", false);
  if (const std::optional<ContentValue> sirens = v.Find("sirens")) ReadSirens(*sirens, e);
  ReadTuning(v["tuning"], e.Tuning);
  if (const std::optional<ContentValue> body = v.Find("body")) ReadBody(*body, e);
  // The key's presence decides whether there is a trailer: without it the optional stays empty,
  // and an empty object gives a trailer made of the TrailerSpec defaults.
  if (const std::optional<ContentValue> trailer = v.Find("trailer")) e.Trailer = ReadTrailer(*trailer);
  return e;
}

std::vector<VehicleRosterEntry> ReadRoster(const ContentValue& root) {
  root.OnlyKeys({"version", "vehicles"});
  // Accepts the full int range so that a wrong number, such as 2 or -1, reaches the version
  // message below instead of a range error.
  if (root["version"].Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) !=
      kVehicleRosterVersion)
    root["version"].Fail("must be " + std::to_string(kVehicleRosterVersion));
  std::vector<VehicleRosterEntry> vehicles;
  std::set<std::string> names;
  const ContentValue all = root["vehicles"];
  if (all.Size() < 1 || all.Size() > static_cast<size_t>(kMaxRosterVehicles))
    all.Fail("must hold 1 to " + std::to_string(kMaxRosterVehicles) + " vehicles");
  const std::vector<ContentValue> list = all.Items();
  for (const ContentValue& v : list) {
    // The list is still empty only while the first entry is read, which is how ReadVehicle learns
    // that the threshold ban applies.
    vehicles.push_back(ReadVehicle(v, vehicles.empty()));
    // The insert reports false when the name is already in the set. Names are compared exactly, so
    // a difference in case makes a different name.
    if (!names.insert(vehicles.back().Name).second) v["name"].Fail("used by another vehicle");
  }
  return vehicles;
}

}  // namespace

VehicleRosterLoad ParseVehicleRoster(std::string_view text, std::string_view fileLabel) {
  VehicleRosterLoad out;
  out.Error =
      ReadContent(text, fileLabel, [&](const ContentValue& root) { out.Vehicles = ReadRoster(root); });
  // A failed load never carries vehicles, so callers need to test only Ok().
  if (!out.Ok()) out.Vehicles.clear();
  return out;
}

VehicleRosterLoad LoadVehicleRosterFile(const std::filesystem::path& file) {
  VehicleRosterLoad out;
  out.Error = ReadContentFile(file, [&](const ContentValue& root) { out.Vehicles = ReadRoster(root); });
  if (!out.Ok()) {
    out.Vehicles.clear();
    // Only the file loader logs; ParseVehicleRoster leaves reporting to its caller.
    Log::Error("vehicles: " + out.Error);
  }
  return out;
}

}  // namespace sv
