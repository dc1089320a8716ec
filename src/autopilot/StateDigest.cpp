/*
 * Flattens selected game state into a row of 32-bit words and reports the first word where two
 * such rows part. Take fills the row by fixed index, FieldNames gives the row its length and each
 * index its label, and Difference uses the labels to describe a mismatch. The name list is the
 * only state kept between calls, and its order ties the three together.
 */
#include "autopilot/StateDigest.h"

#include <bit>

#include "fire/FireMissionManager.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleManager.h"

namespace sv {
namespace {

// Keeps the exact pattern, so 0.0 and -0.0 count as different while a NaN equals a NaN with the
// same bits.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
uint32_t Bits(int v) { return static_cast<uint32_t>(v); }
uint32_t Bits(bool v) { return v ? 1u : 0u; }

}  // namespace

const std::vector<std::string_view>& StateDigest::FieldNames() {
  // A name's position is the index Take writes to, so inserting one in the middle means
  // renumbering the later writes there; "vehicle.speed", for example, must stay at 8.
  static const std::vector<std::string_view> names = {
      "screen",         "vehicle.x",
      "vehicle.y",      "vehicle.z",
      "vehicle.qx",     "vehicle.qy",
      "vehicle.qz",     "vehicle.qw",
      "vehicle.speed",  "ambulance.inJob",
      "ambulance.step", "ambulance.peopleSaved",
      "ambulance.won",  "ambulance.secondsLeft",
      "fire.jobState",  "fire.inJob",
      "fire.won",       "fire.lost",
  };
  return names;
}

StateDigest StateDigest::Take(Scene& scene) {
  StateDigest d;
  d.Frame = Time::FrameCount();
  // Sized from the names and zeroed first, so a block skipped below leaves its fields at 0 and the
  // later ones keep their index.
  d.Values.assign(FieldNames().size(), 0u);
  uint32_t* v = d.Values.data();
  if (ScreenManager::Instance) v[0] = Bits(static_cast<int>(ScreenManager::Instance->GetTopmostScreen()));
  if (VehicleManager::Instance) {
    VehicleData& vehicle = VehicleManager::Instance->GetActiveVehicle();
    if (GameObject* body = vehicle.Container.Get()) {
      const Vector3 p = body->GetTransform().Position();
      const Quaternion q = body->GetTransform().Rotation();
      v[1] = Bits(p.x), v[2] = Bits(p.y), v[3] = Bits(p.z);
      v[4] = Bits(q.x), v[5] = Bits(q.y), v[6] = Bits(q.z), v[7] = Bits(q.w);
    }
    // Speed comes from the manager, so it is read even when the vehicle has no body and 1 to 7
    // stay 0.
    v[8] = Bits(VehicleManager::Instance->GetSpeed());
  }
  if (auto* jobs = scene.FindObjectOfType<NewAmbulanceMissionManager>()) {
    v[9] = Bits(jobs->InMission);
    v[10] = Bits(jobs->activeComponentIndex);
    v[11] = Bits(jobs->PeopleSaved);
  }
  if (MissionController* controller = MissionController::Instance) {
    v[12] = Bits(controller->TotalJobsCompleted);
    v[13] = Bits(controller->_missionLeftSeconds);
  }
  if (FireMissionManager* fire = FireMissionManager::Instance) {
    v[14] = Bits(fire->JobState);
    v[15] = Bits(fire->IsInMission);
    v[16] = Bits(fire->TotalJobsCompleted);
    v[17] = Bits(fire->TotalJobsFailed);
  }
  return d;
}

std::string StateDigest::Difference(const StateDigest& recorded, const StateDigest& replayed) {
  if (recorded.Frame != replayed.Frame)
    return "taken at frame " + std::to_string(recorded.Frame) + " and " + std::to_string(replayed.Frame);
  if (recorded.Values.size() != replayed.Values.size())
    return "recorded with " + std::to_string(recorded.Values.size()) + " fields, this build takes " +
           std::to_string(replayed.Values.size());
  const auto& names = FieldNames();
  // Stops at the first mismatch in field order, so later differences go unreported.
  for (size_t i = 0; i < recorded.Values.size(); ++i) {
    if (recorded.Values[i] == replayed.Values[i]) continue;
    const std::string_view name = i < names.size() ? names[i] : std::string_view("?");
    // Prints raw words, not the float: a position of 1.0 shows as 1065353216.
    return std::string(name) + " was " + std::to_string(recorded.Values[i]) + ", is " +
           std::to_string(replayed.Values[i]) + " (bits)";
  }
  return {};
}

}  // namespace sv
