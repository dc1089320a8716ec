#include "vehicles/VehicleRoster.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Log.h"

namespace sv {

namespace {

using nlohmann::json;

struct ContentError {
  std::string place;
  std::string what;
};

void OnlyFields(const json& object, const std::string& place, const std::set<std::string>& allowed) {
  if (!object.is_object()) throw ContentError{place, "must be an object"};
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!allowed.count(it.key())) throw ContentError{place + "." + it.key(), "unknown field"};
}

float Number(const json& object, const std::string& place, const char* key, float fallback, float min,
             bool required = false) {
  if (!object.contains(key)) {
    if (required) throw ContentError{place + "." + key, "missing"};
    return fallback;
  }
  const json& v = object[key];
  if (!v.is_number()) throw ContentError{place + "." + key, "must be a number"};
  const float f = v.get<float>();
  if (!(f >= min)) throw ContentError{place + "." + key, "must be at least " + std::to_string(min)};
  return f;
}

float Positive(const json& object, const std::string& place, const char* key, float fallback) {
  const float f = Number(object, place, key, fallback, 0.0f);
  if (!(f > 0.0f)) throw ContentError{place + "." + key, "must be above 0"};
  return f;
}

Vector3 Size(const json& object, const std::string& place, const char* key, Vector3 fallback) {
  if (!object.contains(key)) return fallback;
  const json& v = object[key];
  if (!v.is_array() || v.size() != 3) throw ContentError{place + "." + key, "must be three numbers"};
  float xyz[3];
  for (size_t i = 0; i < 3; ++i) {
    if (!v[i].is_number() || !(v[i].get<float>() > 0.0f))
      throw ContentError{place + "." + key, "sizes must be numbers above 0"};
    xyz[i] = v[i].get<float>();
  }
  return {xyz[0], xyz[1], xyz[2]};
}

VehicleRosterEntry ParseVehicle(const json& v, const std::string& place, int index) {
  OnlyFields(v, place,
             {"name", "unlock", "waterCapacity", "fireEngine", "sirens", "tuning", "body", "trailer"});
  VehicleRosterEntry e;
  if (!v.contains("name") || !v["name"].is_string() || v["name"].get<std::string>().empty())
    throw ContentError{place + ".name", "must be a non-empty text"};
  e.Name = v["name"].get<std::string>();

  if (v.contains("unlock")) {
    const json& u = v["unlock"];
    const std::string p = place + ".unlock";
    OnlyFields(u, p, {"miles", "jobs", "hours"});
    e.MilesNeeded = Number(u, p, "miles", 0.0f, 0.0f);
    e.HoursNeeded = Number(u, p, "hours", 0.0f, 0.0f);
    if (u.contains("jobs")) {
      if (!u["jobs"].is_number_integer() || u["jobs"].get<long long>() < 0 ||
          u["jobs"].get<long long>() > 1000000)
        throw ContentError{p + ".jobs", "must be a whole number from 0"};
      e.JobsNeeded = u["jobs"].get<int>();
    }
  }
  if (index == 0 && (e.MilesNeeded > 0.0f || e.JobsNeeded > 0 || e.HoursNeeded > 0.0f))
    throw ContentError{place + ".unlock", "the first vehicle is always usable and takes no threshold"};

  e.WaterCapacity = Positive(v, place, "waterCapacity", 1.0f);
  if (v.contains("fireEngine")) {
    if (!v["fireEngine"].is_boolean()) throw ContentError{place + ".fireEngine", "must be true or false"};
    e.IsFireEngine = v["fireEngine"].get<bool>();
  }
  if (v.contains("sirens")) {
    const json& s = v["sirens"];
    if (!s.is_array()) throw ContentError{place + ".sirens", "must be an array"};
    for (size_t i = 0; i < s.size(); ++i) {
      const std::string p = place + ".sirens[" + std::to_string(i) + "]";
      bool* slot = nullptr;
      if (s[i] == "Stinger")
        slot = &e.HasStinger;
      else if (s[i] == "Wail")
        slot = &e.HasWail;
      else if (s[i] == "Yelp")
        slot = &e.HasYelp;
      else
        throw ContentError{p, "must be \"Stinger\", \"Wail\" or \"Yelp\""};
      if (*slot) throw ContentError{p, "listed twice"};
      *slot = true;
    }
  }

  if (!v.contains("tuning")) throw ContentError{place + ".tuning", "missing"};
  const json& t = v["tuning"];
  const std::string tp = place + ".tuning";
  OnlyFields(t, tp, {"mass", "maxDriveForce", "forwardSpeedLimit", "reverseSpeedLimit"});
  e.Tuning.Mass = Positive(t, tp, "mass", e.Tuning.Mass);
  e.Tuning.MaxDriveForce = Positive(t, tp, "maxDriveForce", e.Tuning.MaxDriveForce);
  e.Tuning.ForwardSpeedLimit = Positive(t, tp, "forwardSpeedLimit", e.Tuning.ForwardSpeedLimit);
  e.Tuning.ReverseSpeedLimit = Positive(t, tp, "reverseSpeedLimit", e.Tuning.ReverseSpeedLimit);

  if (v.contains("body")) {
    const json& b = v["body"];
    const std::string bp = place + ".body";
    OnlyFields(b, bp, {"size", "halfTrack", "halfBase", "wheelRadius"});
    e.BodySize = Size(b, bp, "size", e.BodySize);
    e.HalfTrack = Positive(b, bp, "halfTrack", e.HalfTrack);
    e.HalfBase = Positive(b, bp, "halfBase", e.HalfBase);
    e.WheelRadius = Positive(b, bp, "wheelRadius", e.WheelRadius);
  }
  if (v.contains("trailer")) {
    const json& tr = v["trailer"];
    const std::string p = place + ".trailer";
    OnlyFields(tr, p, {"mass", "size", "halfTrack", "axleZ"});
    TrailerSpec spec;
    spec.Mass = Positive(tr, p, "mass", spec.Mass);
    spec.Size = Size(tr, p, "size", spec.Size);
    spec.HalfTrack = Positive(tr, p, "halfTrack", spec.HalfTrack);
    if (tr.contains("axleZ")) {
      if (!tr["axleZ"].is_number()) throw ContentError{p + ".axleZ", "must be a number"};
      spec.AxleZ = tr["axleZ"].get<float>();
    }
    e.Trailer = spec;
  }
  return e;
}

}  // namespace

VehicleRosterLoad ParseVehicleRoster(std::string_view text, std::string_view fileLabel) {
  VehicleRosterLoad out;
  try {
    const json doc = json::parse(text);
    OnlyFields(doc, "(top)", {"version", "vehicles"});
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<long long>() != kVehicleRosterVersion)
      throw ContentError{"version", "must be " + std::to_string(kVehicleRosterVersion)};
    if (!doc.contains("vehicles") || !doc["vehicles"].is_array())
      throw ContentError{"vehicles", "must be an array"};
    const json& list = doc["vehicles"];
    if (list.empty() || list.size() > static_cast<size_t>(kMaxRosterVehicles))
      throw ContentError{"vehicles", "must hold 1 to " + std::to_string(kMaxRosterVehicles) + " vehicles"};
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string place = "vehicles[" + std::to_string(i) + "]";
      VehicleRosterEntry e = ParseVehicle(list[i], place, static_cast<int>(i));
      if (!names.insert(e.Name).second) throw ContentError{place + ".name", "used by another vehicle"};
      out.Vehicles.push_back(std::move(e));
    }
  } catch (const json::exception& e) {
    out.Vehicles.clear();
    out.Error = std::string(fileLabel) + ": (document): " + e.what();
  } catch (const ContentError& e) {
    out.Vehicles.clear();
    out.Error = std::string(fileLabel) + ": " + e.place + ": " + e.what;
  }
  return out;
}

VehicleRosterLoad LoadVehicleRosterFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  VehicleRosterLoad out;
  if (!in) {
    out.Error = file.string() + ": (file): cannot be read";
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    out = ParseVehicleRoster(text.str(), file.string());
  }
  if (!out.Ok()) Log::Error("vehicles: " + out.Error);
  return out;
}

}  // namespace sv
