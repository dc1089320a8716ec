// A whole fire job in the running game, played through the keys and the mouse: the call comes, the
// Accept button is clicked, the fire engine is driven along the streets to the fire, stopped, the
// water turned on and aimed with the driving keys at one fire after the other until all are out;
// then the counts are saved, and a restart reads them back.

#include <cmath>
#include <set>
#include <vector>

#include "EmptyStreets.h"
#include "FireGameFixture.h"
#include "RoadRoute.h"
#include "fire/FireMissionTexts.h"
#include "fire/WaterParticleCollisionHandler.h"
#include "platform/particles/ParticleSystem.h"
#include "maps/MapAtlas.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace sv::test {
namespace {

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

  /// Drives through `route` with W, A, S and D and stops at its end: quick on the straight, slow
  /// into the bends. False when it takes too long.
  bool Drive(const std::vector<Vector3>& route) {
    if (route.empty()) return false;
    size_t next = 0;
    for (int frame = 0; frame < 15000; ++frame) {
      const Vector3 to = route[next] - truck().Position();
      const bool last = next + 1 == route.size();
      if (Ground(to) < (last ? 4.0f : 7.0f)) {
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
      // A bend ahead: how far the way turns at the next point.
      float bend = 0.0f;
      if (!last) bend = std::fabs(SignedYaw(route[next] - (next > 0 ? route[next - 1] : truck().Position()),
                                            route[next + 1] - route[next]));
      const float error = SignedYaw(truck().Forward(), to);
      // Slow for a bend or the stop in time: room to brake from this speed, and some.
      const float braking = 10.0f + Speed() * Speed() / 8.0f;
      float wanted = 20.0f;
      if ((bend > 25.0f || last) && Ground(to) < braking) wanted = 6.0f;
      if (std::fabs(error) > 20.0f) wanted = 4.0f;
      Hold(KeyCode::D, error > 2.0f);
      Hold(KeyCode::A, error < -2.0f);
      Hold(KeyCode::W, Speed() < wanted - 0.5f);
      Hold(KeyCode::S, Speed() > wanted + 1.5f);
      Frames(1);
    }
    ReleaseAll();
    return false;
  }

  /// Holds the aiming keys until the monitor points at `target`.
  void AimWithKeys(Vector3 target) {
    for (int frame = 0; frame < 600; ++frame) {
      float yaw = 0.0f, pitch = 0.0f;
      hose().AimFor(target, yaw, pitch);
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

  std::set<KeyCode> held;
};

TEST_F(FireJobPlayTest, AWholeFireJobFromTheCallToTheCountsAfterARestart) {
  EnterInFireEngine();
  EmptyStreets(*scene);
  ASSERT_GE(FramesUntil([&] { return fire().IsMissionPrompted; }, 700), 0);
  // The calls that come are declined until one is a short drive ahead, without turning round.
  const RoadGraph& roads = MapAtlas::For(*scene).Map(0)->Roads;
  auto routeTo = [&](const FireGroupHandler& at) {
    return RoadRoute(roads, truck().Position(), truck().Forward(), at.MedianPosition);
  };
  auto shortAhead = [&](const std::vector<Vector3>& route) {
    float length = 0.0f;
    for (size_t i = 1; i < route.size(); ++i) length += Ground(route[i] - route[i - 1]);
    return route.size() > 1 && length < 900.0f && Vector3::Dot(route[1] - route[0], truck().Forward()) > 0.0f;
  };
  for (int i = 0; i < 40 && !shortAhead(routeTo(called())); ++i) {
    fire().DeclineMission();
    fire().PromptMission();
  }
  ASSERT_TRUE(shortAhead(routeTo(called())));
  Click("Ingame/SafeArea/FireCall/AcceptButton");
  ASSERT_TRUE(fire().IsInMission);
  FireGroupHandler& location = *fire().ActiveFireGroup;
  EXPECT_TRUE(location.IsActive);
  const float allowed = fire().MissionTotalTime;

  const std::vector<Vector3> route = routeTo(location);
  const bool drove = Drive(route);
  ASSERT_TRUE(drove) << "drove to " << location.GetGameObject().Name() << ", stuck at " << truck().Position().x
                            << ", " << truck().Position().z;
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
