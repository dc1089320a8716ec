/*
 * Reads the traffic content files into car templates, driver names, runtime settings and effect
 * names. The Parse functions share one pattern: ReadContent hands the root value to a reader that
 * fills local copies, and the caller's objects are replaced when no error comes back, so a bad
 * file leaves them as they were. A reader reports a bad value with Fail, which does not return to
 * it; the fault comes out as the error string. CheckFolder and LoadInto run the same three parsers
 * over a folder, the first into throwaway objects to collect faults, the second into a runtime.
 */
#include "traffic/TrafficContentFile.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/content/ContentValue.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv {
namespace {

// The one version that all three readers ask for; raising it means every content file has to be
// updated with it.
constexpr int kVersion = 1;
// Metres; the limit passed for car sizes, wheel positions and effect points.
constexpr float kSizeLimit = 20.0f;

// Takes three components or four; without the fourth, alpha is 1. The minimum of three is what
// makes c[0] to c[2] valid.
Color ReadColour(const ContentValue& v) {
  const std::vector<ContentValue> c = v.Items(3, 4);
  return Color(c[0].Float(0, 1), c[1].Float(0, 1), c[2].Float(0, 1), c.size() > 3 ? c[3].Float(0, 1) : 1.0f);
}

TrafficCarTemplate ReadCar(const ContentValue& v) {
  // A new field has to be listed here as well as read below.
  v.OnlyKeys({"name", "police", "size", "clearance", "mass", "colours", "wheels", "effectPoint", "hornSound",
              "engineSound", "transmissionSound", "maxSpeed", "maxSteer", "forceAmount"});
  TrafficCarTemplate car;
  car.Name = v["name"].String();
  car.IsPolice = v.Bool("police", false);
  car.BodySize = v["size"].Vec3(kSizeLimit);
  // The limits themselves are refused: a width of exactly 0.5 fails, 0.51 passes. The fault is
  // placed on the size value.
  if (car.BodySize.x <= 0.5f || car.BodySize.y <= 0.5f || car.BodySize.z <= 1.0f) v["size"].Fail("a car is bigger than that");
  // Fields read with a default keep the value from TrafficCarTemplate when the key is absent; the
  // ones read through v[...] are given no fallback.
  car.BodyClearance = v.Float("clearance", car.BodyClearance, 0.0f, 2.0f);
  car.Mass = v["mass"].Float(100.0f, 50000.0f);
  for (const ContentValue& c : v["colours"].Items(1, 64)) car.Colours.push_back(ReadColour(c));
  // From four to eight wheels. Their order in the file is kept, and the factory lists the
  // controller's wheels in that same order.
  for (const ContentValue& w : v["wheels"].Items(4, 8)) {
    w.OnlyKeys({"position", "radius", "front"});
    car.Wheels.push_back({w["position"].Vec3(kSizeLimit), w["radius"].Float(0.1f, 2.0f), w["front"].Bool()});
  }
  if (auto point = v.Find("effectPoint")) car.EffectPoint = point->Vec3(kSizeLimit);
  car.HornSound = v["hornSound"].String();
  car.EngineSound = v["engineSound"].String();
  // An empty name means the factory gives this source no clip.
  car.TransmissionSound = v.String("transmissionSound", "");
  car.MaxSpeed = v.Float("maxSpeed", car.MaxSpeed, 5.0f, 300.0f);
  car.MaxSteer = v.Float("maxSteer", car.MaxSteer, 1.0f, 60.0f);
  car.ForceAmount = v.Float("forceAmount", car.ForceAmount, 1.0f, 100000.0f);
  return car;
}

// Matches a name against a table and returns its index as the enum value, so the table must follow
// the enum's values from 0 upwards. N comes from the array itself, so the loop cannot run past it.
template <class Enum, size_t N>
Enum ReadEnum(const ContentValue& v, const char* const (&names)[N]) {
  const std::string name = v.String();
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<Enum>(i);
  v.Fail("unknown value \"" + name + "\"");
}

// Turns layer names into a bit mask: layers 8 and 11 give 256 + 2048 = 2304. An empty list gives
// 0, and a repeated name changes nothing.
uint32_t ReadLayers(const ContentValue& v) {
  uint32_t mask = 0;
  for (const ContentValue& name : v.Items()) {
    const int layer = Layers::NameToLayer(name.String());
    if (layer < 0) name.Fail("no layer is called \"" + name.String() + "\"");
    mask |= 1u << layer;
  }
  return mask;
}

// Fills both structures from one root. A field's present value serves as its default, so absent
// keys change nothing. The caller passes copies, because a fault halfway through leaves the
// earlier fields already written.
void ReadSettings(const ContentValue& root, TrafficRuntimeSettings& s, TrafficEffects& e) {
  root.OnlyKeys({"version",
                 "trafficActionWhenHit",
                 "trafficActionWhenFar",
                 "distanceBetweenVehicles",
                 "calcMode0Distance",
                 "calcMode1Distance",
                 "calcMode2Distance",
                 "recycleDistance",
                 "vehicleMaxSpeed",
                 "vehicleMinSpeed",
                 "vehicleAcceleration",
                 "vehicleDeceleration",
                 "intersectionSlowStartDistance",
                 "maxVehiclesToSpawnOnSingleRoad",
                 "averagePlayerMass",
                 "stopForOffRoadCars",
                 "alwaysRaycastYPosition",
                 "expectedMaxVehiclesInASingleLane",
                 "forceSpawnCopNumber",
                 "maxVehiclePoolSize",
                 "recycleIntervalSeconds",
                 "roadLayer",
                 "playerLayer",
                 "aiLayer",
                 "obstacleLayer",
                 "sparkPoolSize",
                 "despawnVehiclePosition",
                 "laneWidth",
                 "moveIncrement",
                 "moveToOtherSideOfRoadIncrement",
                 "otherEdgeCheckAttempts",
                 "minAllowedDistanceForOtherEdge",
                 "distanceToCheckForAttachedRoads",
                 "midPointAlignment",
                 "initialPosAngleChecks",
                 "pointsToGenerate",
                 "logWhenPathGenerationFails",
                 "yieldToSirens",
                 "sirenYieldDistance",
                 "sirenYieldLateral",
                 "sirenYieldSpeed",
                 "sirenYieldKerbOffset",
                 "sirenYieldRate",
                 "kerbOnLeft",
                 "hideSpawnsFromCamera",
                 "cameraVisibleDistance",
                 "cameraViewMargin",
                 "spawnWithinDistance",
                 "hitParticle",
                 "smokeParticles",
                 "fireParticles",
                 "explosionParticles"});
  root["version"].Int(kVersion, kVersion);
  // Positions matter: ReadEnum casts them, so "FleeFromPlayer" at index 2 becomes ActionWhenHit
  // value 2.
  static const char* const hit[] = {"NothingIgnoreCollisions", "StopBecomePhysical", "FleeFromPlayer"};
  static const char* const far[] = {"RecycleInactive", "MoveInactiveUnderground", "DisableInactiveGameObject"};
  if (auto v = root.Find("trafficActionWhenHit")) s.trafficActionWhenHit = ReadEnum<ActionWhenHit>(*v, hit);
  if (auto v = root.Find("trafficActionWhenFar")) s.trafficActionWhenFar = ReadEnum<ActionWhenFar>(*v, far);
  // Also used for floats that are not metres, such as speeds, a mass and seconds. It passes the
  // field as the default and writes the result back to it; the last two arguments are the range,
  // in the field's own unit.
  auto metres = [&](const char* key, float& field, float lo, float hi) { field = root.Float(key, field, lo, hi); };
  metres("distanceBetweenVehicles", s.distanceBetweenVehicles, 1, 100);
  metres("calcMode0Distance", s.calcMode0Distance, 0, 10000);
  metres("calcMode1Distance", s.calcMode1Distance, 0, 10000);
  metres("calcMode2Distance", s.calcMode2Distance, 0, 10000);
  metres("recycleDistance", s.recycleDistance, 0, 10000);
  metres("vehicleMaxSpeed", s.vehicleMaxSpeed, 0, 100);
  metres("vehicleMinSpeed", s.vehicleMinSpeed, 0, 100);
  metres("vehicleAcceleration", s.vehicleAcceleration, 0, 100);
  metres("vehicleDeceleration", s.vehicleDeceleration, 0, 100);
  metres("intersectionSlowStartDistance", s.intersectionSlowStartDistance, 0, 1000);
  s.maxVehiclesToSpawnOnSingleRoad = root.Int("maxVehiclesToSpawnOnSingleRoad", s.maxVehiclesToSpawnOnSingleRoad, 0, 10000);
  metres("averagePlayerMass", s.averagePlayerMass, 1, 100000);
  s.stopForOffRoadCars = root.Bool("stopForOffRoadCars", s.stopForOffRoadCars);
  s.alwaysRaycastYPosition = root.Bool("alwaysRaycastYPosition", s.alwaysRaycastYPosition);
  s.expectedMaxVehiclesInASingleLane = root.Int("expectedMaxVehiclesInASingleLane", s.expectedMaxVehiclesInASingleLane, 0, 1000);
  s.forceSpawnCopNumber = root.Int("forceSpawnCopNumber", s.forceSpawnCopNumber, 0, 100000);
  s.maxVehiclePoolSize = root.Int("maxVehiclePoolSize", s.maxVehiclePoolSize, 0, 100000);
  metres("recycleIntervalSeconds", s.recycleIntervalSeconds, 0, 3600);
  // A key that is present replaces the whole mask; it does not add to the default layers.
  if (auto v = root.Find("roadLayer")) s.roadLayer = ReadLayers(*v);
  if (auto v = root.Find("playerLayer")) s.playerLayer = ReadLayers(*v);
  if (auto v = root.Find("aiLayer")) s.aiLayer = ReadLayers(*v);
  if (auto v = root.Find("obstacleLayer")) s.obstacleLayer = ReadLayers(*v);
  s.sparkPoolSize = root.Int("sparkPoolSize", s.sparkPoolSize, 0, 100);
  if (auto v = root.Find("despawnVehiclePosition")) s.despawnVehiclePosition = v->Vec3(100000.0f);
  metres("laneWidth", s.laneWidth, 0, 50);
  // The two step lengths start at 0.1, so zero is outside their range.
  metres("moveIncrement", s.moveIncrement, 0.1f, 1000);
  metres("moveToOtherSideOfRoadIncrement", s.moveToOtherSideOfRoadIncrement, 0.1f, 100);
  s.otherEdgeCheckAttempts = root.Int("otherEdgeCheckAttempts", s.otherEdgeCheckAttempts, 1, 1000);
  metres("minAllowedDistanceForOtherEdge", s.minAllowedDistanceForOtherEdge, 0, 100);
  metres("distanceToCheckForAttachedRoads", s.distanceToCheckForAttachedRoads, 0, 1000);
  metres("midPointAlignment", s.midPointAlignment, 0, 1);
  s.initialPosAngleChecks = root.Int("initialPosAngleChecks", s.initialPosAngleChecks, 1, 100);
  s.pointsToGenerate = root.Int("pointsToGenerate", s.pointsToGenerate, 0, 100000);
  s.logWhenPathGenerationFails = root.Bool("logWhenPathGenerationFails", s.logWhenPathGenerationFails);
  s.yieldToSirens = root.Bool("yieldToSirens", s.yieldToSirens);
  metres("sirenYieldDistance", s.sirenYieldDistance, 0, 1000);
  metres("sirenYieldLateral", s.sirenYieldLateral, 0, 100);
  metres("sirenYieldSpeed", s.sirenYieldSpeed, 0, 100);
  metres("sirenYieldKerbOffset", s.sirenYieldKerbOffset, 0, 10);
  metres("sirenYieldRate", s.sirenYieldRate, 0.01f, 100);
  s.kerbOnLeft = root.Bool("kerbOnLeft", s.kerbOnLeft);
  s.hideSpawnsFromCamera = root.Bool("hideSpawnsFromCamera", s.hideSpawnsFromCamera);
  metres("cameraVisibleDistance", s.cameraVisibleDistance, 0, 100000);
  metres("cameraViewMargin", s.cameraViewMargin, 0, 45);
  metres("spawnWithinDistance", s.spawnWithinDistance, 0, 100000);
  // Kept as plain names; nothing here checks that an effect of that name exists.
  e.Spark = root.String("hitParticle", e.Spark);
  e.Smoke = root.String("smokeParticles", e.Smoke);
  e.Fire = root.String("fireParticles", e.Fire);
  e.Explosion = root.String("explosionParticles", e.Explosion);
}

// Returns the error, empty on success, and writes text only then. An empty file is no error here:
// it yields empty text and is left to the parser.
std::string ReadFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": the file cannot be read";
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return "";
}

}  // namespace

std::string TrafficContentFile::ParseCars(std::string_view text, std::string_view label,
                                          std::vector<TrafficCarTemplate>& out) {
  std::vector<TrafficCarTemplate> cars;
  std::string error = ReadContent(text, label, [&](const ContentValue& root) {
    root.OnlyKeys({"version", "cars"});
    root["version"].Int(kVersion, kVersion);
    // At least two: the police car and one civilian. cars is filled in the same order, so list[i]
    // is the place to report for cars[i].
    const std::vector<ContentValue> list = root["cars"].Items(2, 256);
    for (const ContentValue& v : list) cars.push_back(ReadCar(v));
    // The pool's police attempts use template 0; the others are the civilian cars.
    if (!cars[0].IsPolice) list[0].Fail("the first car must be the police car");
    for (size_t i = 1; i < cars.size(); ++i)
      if (cars[i].IsPolice) list[i]["police"].Fail("only the first car may be a police car");
  });
  if (error.empty()) out = std::move(cars);
  return error;
}

std::string TrafficContentFile::ParseDrivers(std::string_view text, std::string_view label, DriverNames& out) {
  DriverNames names;
  std::string error = ReadContent(text, label, [&](const ContentValue& root) {
    root.OnlyKeys({"version", "forenames", "surnames"});
    root["version"].Int(kVersion, kVersion);
    // Forenames and IsMale grow together, so one index serves both.
    for (const ContentValue& f : root["forenames"].Items(1, 100000)) {
      f.OnlyKeys({"name", "male"});
      names.Forenames.push_back(f["name"].String());
      names.IsMale.push_back(f["male"].Bool());
    }
    for (const ContentValue& s : root["surnames"].Items(1, 100000)) names.Surnames.push_back(s.String());
  });
  if (error.empty()) out = std::move(names);
  return error;
}

std::string TrafficContentFile::ParseSettings(std::string_view text, std::string_view label,
                                              TrafficRuntimeSettings& settings, TrafficEffects& effects) {
  // Starts from the caller's values, unlike the other two parsers, so a file listing just a few
  // keys changes just those.
  TrafficRuntimeSettings s = settings;
  TrafficEffects e = effects;
  std::string error = ReadContent(text, label, [&](const ContentValue& root) { ReadSettings(root, s, e); });
  if (error.empty()) {
    settings = s;
    effects = e;
  }
  return error;
}

// Goes on after a fault, so one call reports on all three files, with at most one entry per file;
// an empty result means they all parsed.
std::vector<std::string> TrafficContentFile::CheckFolder(const std::filesystem::path& folder) {
  std::vector<std::string> faults;
  std::vector<TrafficCarTemplate> cars;
  DriverNames names;
  TrafficRuntimeSettings settings;
  TrafficEffects effects;
  const std::pair<const char*, std::function<std::string(std::string_view, std::string_view)>> files[] = {
      {"cars.json", [&](std::string_view t, std::string_view l) { return ParseCars(t, l, cars); }},
      {"drivers.json", [&](std::string_view t, std::string_view l) { return ParseDrivers(t, l, names); }},
      {"traffic.json", [&](std::string_view t, std::string_view l) { return ParseSettings(t, l, settings, effects); }},
  };
  for (const auto& [name, parse] : files) {
    const std::filesystem::path file = folder / name;
    std::string text;
    std::string error = ReadFile(file, text);
    if (error.empty()) error = parse(text, file.string());
    if (!error.empty()) faults.push_back(error);
  }
  return faults;
}

// A file that fails is logged and the rest are still loaded; false means at least one failed.
bool TrafficContentFile::LoadInto(TrafficLaneManagerRuntime& runtime, const std::filesystem::path& folder) {
  bool ok = true;
  auto load = [&](const char* name, const auto& parse) {
    const std::filesystem::path file = folder / name;
    std::string text;
    std::string error = ReadFile(file, text);
    if (error.empty()) error = parse(text, file.string());
    if (!error.empty()) {
      Log::Error("traffic: " + error);
      ok = false;
    }
  };
  // Parsed straight into the runtime, since ParseCars leaves the list alone on an error.
  load("cars.json", [&](std::string_view text, std::string_view label) {
    return ParseCars(text, label, runtime.vehicleTemplates);
  });
  DriverNames names;
  load("drivers.json", [&](std::string_view text, std::string_view label) { return ParseDrivers(text, label, names); });
  // Assigned even when the file failed, in which case names is empty and so are the runtime's
  // lists.
  runtime.driverForenames = names.Forenames;
  runtime.driverIsMaleForename = names.IsMale;
  runtime.driverSurnames = names.Surnames;
  TrafficEffects effects;
  load("traffic.json", [&](std::string_view text, std::string_view label) {
    return ParseSettings(text, label, runtime.settings, effects);
  });
  // Likewise set either way: after a failure these are the defaults of TrafficEffects, while
  // runtime.settings keeps what it held.
  runtime.hitParticle = effects.Spark;
  runtime.smokeParticlesTemplate = effects.Smoke;
  runtime.fireParticlesTemplate = effects.Fire;
  runtime.explosionParticlesTemplate = effects.Explosion;
  return ok;
}

}  // namespace sv
