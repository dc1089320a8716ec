// A whole fire job in the running game, played through the keys and the mouse: the call comes, the
// Accept button is clicked, the fire engine is driven along the streets to the fire, stopped, the
// water turned on and aimed with the driving keys at one fire after the other until all are out;
// then the counts are saved, and a restart reads them back.

#include <cmath>
#include <set>
#include <vector>

#include "FireGameFixture.h"
#include "fire/FireMissionTexts.h"
#include "fire/WaterParticleCollisionHandler.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace sv::test {
namespace {

constexpr float kBlock = 64.0f;  // the towns' streets run every 64 m each way

float Ground(Vector3 v) { return std::hypot(v.x, v.z); }

/// Degrees from `forward` to `to` about the up axis, positive to the right.
float SignedYaw(Vector3 forward, Vector3 to) {
  return std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z) * Mathf::Rad2Deg;
}

class FireJobPlayTest : public FireGameFixture {
 protected:
  Rigidbody& body() const { return *vehicles().GetActiveVehicle().SelfRigidbody; }
  float Speed() const { return Vector3::Dot(body().Velocity(), truck().Forward()); }

  void Hold(KeyCode key, bool down) {
    const bool isHeld = held.count(key) > 0;
    if (down && !isHeld) input.PressKey(key), held.insert(key);
    if (!down && isHeld) input.ReleaseKey(key), held.erase(key);
  }
  void ReleaseAll() {
    for (KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}) Hold(key, false);
  }

  /// The streets from the spawn junction to the road beside `fire`, ending where the engine stops.
  std::vector<Vector3> Route(Vector3 fire) const {
    const float lineX = std::round(fire.x / kBlock) * kBlock, lineZ = std::round(fire.z / kBlock) * kBlock;
    std::vector<Vector3> route;
    // The road nearer the fire: a north-south one at lineX or an east-west one at lineZ.
    if (std::fabs(fire.x - lineX) < std::fabs(fire.z - lineZ)) {
      if (fire.z >= 0.0f || lineX != 0.0f) route.push_back({0, 0, std::max(lineZ, 0.0f)});
      if (fire.z < 0.0f && lineX == 0.0f) route.push_back({kBlock, 0, 0}), route.push_back({kBlock, 0, lineZ});
      route.push_back({lineX, 0, route.back().z});
      route.push_back({lineX, 0, fire.z});
    } else {
      if (lineZ >= 0.0f) {
        route.push_back({0, 0, lineZ});
      } else {
        route.push_back({fire.x >= 0.0f ? kBlock : -kBlock, 0, 0});
        route.push_back({route.back().x, 0, lineZ});
      }
      route.push_back({fire.x, 0, lineZ});
    }
    return route;
  }

  /// Drives along `route` with W, A, S and D and stops at its end. False when it takes too long.
  bool Drive(const std::vector<Vector3>& route) {
    size_t next = 0;
    for (int frame = 0; frame < 6000; ++frame) {
      const Vector3 to = route[next] - truck().Position();
      const bool last = next + 1 == route.size();
      if (Ground(to) < (last ? 3.0f : 6.0f)) {
        if (!last) {
          ++next;
          continue;
        }
        ReleaseAll();
        Hold(KeyCode::S, Speed() > 0.3f);
        if (std::fabs(Speed()) < 0.3f) {
          ReleaseAll();
          Frames(30);
          return true;
        }
        Frames(1);
        continue;
      }
      const float error = SignedYaw(truck().Forward(), to);
      const bool turning = std::fabs(error) > 15.0f || Ground(to) < 18.0f;
      const float wanted = turning ? 3.5f : 8.0f;
      Hold(KeyCode::D, error > 3.0f);
      Hold(KeyCode::A, error < -3.0f);
      Hold(KeyCode::W, Speed() < wanted - 0.5f);
      Hold(KeyCode::S, Speed() > wanted + 1.5f);
      Frames(1);
    }
    ReleaseAll();
    return false;
  }

  /// The monitor's yaw and pitch (degrees) that land the stream on `target`, low arc.
  void AimFor(Vector3 target, float& yaw, float& pitch) const {
    Vector3 from, along;
    hose().Nozzle(from, along);
    const Vector3 to = target - from;
    yaw = SignedYaw(truck().Forward(), to);
    const float d = Ground(to), dy = to.y, v = 18.0f, g = 9.81f;
    const float root = v * v * v * v - g * (g * d * d + 2.0f * dy * v * v);
    pitch = root > 0.0f ? std::atan((v * v - std::sqrt(root)) / (g * d)) * Mathf::Rad2Deg : 45.0f;
  }

  std::set<KeyCode> held;
  /// Holds the aiming keys until the monitor points at `target`.
  void AimWithKeys(Vector3 target) {
    for (int frame = 0; frame < 600; ++frame) {
      float yaw = 0.0f, pitch = 0.0f;
      AimFor(target, yaw, pitch);
      const float dyaw = yaw - hose().AimYaw, dpitch = pitch - hose().AimPitch;
      Hold(KeyCode::D, dyaw > 1.0f);
      Hold(KeyCode::A, dyaw < -1.0f);
      Hold(KeyCode::W, dpitch > 1.0f);
      Hold(KeyCode::S, dpitch < -1.0f);
      if (std::fabs(dyaw) <= 1.0f && std::fabs(dpitch) <= 1.0f) break;
      Frames(1);
    }
    ReleaseAll();
  }
};

TEST_F(FireJobPlayTest, AWholeFireJobFromTheCallToTheCountsAfterARestart) {
  EnterInFireEngine();
  ASSERT_GE(FramesUntil([&] { return fire().IsMissionPrompted; }, 700), 0);
  Click("Ingame/SafeArea/FireCall/AcceptButton");
  ASSERT_TRUE(fire().IsInMission);
  FireGroupHandler& location = *fire().ActiveFireGroup;
  EXPECT_TRUE(location.IsActive);
  const float allowed = fire().MissionTotalTime;

  ASSERT_TRUE(Drive(Route(location.MedianPosition))) << "drove to " << location.GetGameObject().Name();
  EXPECT_LE((location.MedianPosition - truck().Position()).Magnitude(), 75.0f);
  EXPECT_EQ(fire().MissionBriefLabel->Text(), FireMissionTexts::ParkBrief);
  EXPECT_EQ(fire().JobState, 3);

  TapKey(KeyCode::E);
  ASSERT_TRUE(hose().IsSpraying());
  for (const Ref<FireHandler>& f : location.Fires) {
    if (f->IsFireExtinguished) continue;
    AimWithKeys(f->GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f));
    const int frames = FramesUntil([&] { return f->IsFireExtinguished || !fire().IsInMission; }, 1500);
    EXPECT_GE(frames, 0) << f->GetGameObject().Name() << " never went out";
    EXPECT_TRUE(hose().IsSpraying()) << "the tank lasts a job";
  }
  Frames(1);  // the last fire went out after the job's check of the frame
  EXPECT_FALSE(fire().IsInMission);
  EXPECT_LT(fire().TimeInMission, allowed);
  EXPECT_EQ(LastToast(), FireMissionTexts::CompletedToast);
  EXPECT_GT(hose().Stream->SteamParticles->ParticleCount(), 0) << "the fires steamed";
  TapKey(KeyCode::E);
  Frames(2);
  EXPECT_EQ(progress().TotalJobsCompleted, 1);

  Start();
  Frames(2);  // the records load in the first frame
  EXPECT_EQ(progress().TotalJobsCompleted, 1) << "kept in the store";
  EXPECT_EQ(fire().TotalJobsCompleted, 1);
  EXPECT_EQ(fire().TotalJobsFailed, 0);
}

}  // namespace
}  // namespace sv::test
