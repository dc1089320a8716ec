// Job steps that answer the ambulance's own driving, in the whole game: ramming the car off a trapped
// person, and a crash into a wall while a patient is aboard.

#include "JobsGame.h"
#include "fire/FireHandler.h"
#include "jobtargets/AmbulanceDestructable.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/AmbulanceDestructableComponent.h"
#include "missions/MissionTrigger.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/StretcherObstacles.h"
#include "platform/core/Layers.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UILabel.h"
#include "screens/IngameMessageManager.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

constexpr const char* CrashToast =
    "Avoid crashing with a patient onboard!\n[c][333333]Crashing affects the patients health!";

class JobStepsInGame : public JobsInGame {
 protected:
  VehicleData& Vehicle(Game& g) { return g.world.Vehicles->GetActiveVehicle(); }
  /// Stands the vehicle still at `at`, facing along `heading` (on the ground plane).
  void Place(Game& g, Vector3 at, Vector3 heading) {
    Rigidbody& body = *Vehicle(g).SelfRigidbody;
    heading.y = 0.0f;
    body.MovePosition(at);
    body.MoveRotation(Quaternion::LookRotation(heading.Normalized(), Vector3::up()));
    body.SetVelocity(Vector3::zero());
    body.SetAngularVelocity(Vector3::zero());
  }
  /// Full throttle for `seconds`.
  void Throttle(Game& g, float seconds) {
    device.PressKey(KeyCode::W);
    g.Seconds(seconds);
    device.ReleaseKey(KeyCode::W);
  }
  std::string Toast() const {
    const IngameMessageManager* toasts = IngameMessageManager::Instance;
    return toasts && toasts->MessageLabel ? toasts->MessageLabel->Text() : std::string();
  }
};

TEST_F(JobStepsInGame, RammingTheOverturnedCarFreesThePersonAndTheWalkToThemBegins) {
  Game g(mixer, synth);
  g.Frames(3);
  g.UseJob("trapped-east-quay");
  g.EnterFirstMap();
  auto* drive = dynamic_cast<AmbulanceDestinationComponent*>(g.jobs().ActiveComponent());
  ASSERT_NE(drive, nullptr);
  Place(g, drive->destination->GetTransform().Position() + Vector3::up() * 0.5f, Vector3::forward());
  g.Frames(10);

  auto* ram = dynamic_cast<AmbulanceDestructableComponent*>(g.jobs().ActiveComponent());
  ASSERT_NE(ram, nullptr) << "the approach reached";
  ASSERT_NE(ram->destructable.Get(), nullptr);
  AmbulanceDestructable& wreck = *ram->destructable.Get();
  const Vector3 at = wreck.GetTransform().Position();
  EXPECT_EQ(
      g.jobs().MissionBriefLabel->Text(),
      "Reports of a person trapped under a car!\n[c][333333]This is an emergency! Ram it to free them!");
  ASSERT_TRUE(g.jobs().MissionTarget.has_value());
  EXPECT_LT(Vector3::Distance(*g.jobs().MissionTarget, at), 0.01f);
  EXPECT_TRUE(wreck.pointer->ActiveInHierarchy());

  // Driven at from 14 m back, along the wreck's own facing.
  const Vector3 along = wreck.GetTransform().Forward();
  g.Seconds(1.5f);  // the brakes the zone put on let go
  Place(g, at - along * 14.0f + Vector3::up() * 0.5f, along);
  Throttle(g, 4.0f);

  EXPECT_TRUE(wreck.exploded);
  EXPECT_FALSE(wreck.destructable->ActiveSelf());
  EXPECT_FALSE(wreck.pointer->ActiveSelf());
  EXPECT_NE(dynamic_cast<PersonDestinationComponent*>(g.jobs().ActiveComponent()), nullptr);

  // A lost job puts the car back on the person for the next time.
  g.LoseByTimeOut();
  EXPECT_FALSE(wreck.exploded);
  EXPECT_TRUE(wreck.destructable->ActiveSelf());
}

TEST_F(JobStepsInGame, AFireVictimsSceneBurnsWithRealFiresWhereTheStretcherMustKeepAway) {
  Game g(mixer, synth);
  g.Frames(3);
  g.UseJob("fire-raffles-road-burns");
  g.EnterFirstMap();
  g.Seconds(1.0f);
  const auto* keepAway =
      dynamic_cast<const StretcherObstacles*>(g.jobs().activeMission->FindComponent("StretcherObstacles"));
  ASSERT_NE(keepAway, nullptr);
  ASSERT_EQ(keepAway->obstacles.size(), 2u);
  std::vector<FireHandler*> fires;
  for (const StretcherObstacles::Obstacle& o : keepAway->obstacles) {
    ASSERT_NE(o.obstacle.Get(), nullptr);
    FireHandler* fire = o.obstacle->GetGameObject().GetComponent<FireHandler>();
    ASSERT_NE(fire, nullptr) << "the obstacle is the fire itself";
    EXPECT_TRUE(fire->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(fire->IsFireExtinguished);
    EXPECT_GT(fire->FireMain->ParticleCount(), 0) << "its flames are up";
    fires.push_back(fire);
  }
  // A lost job takes its scene down with it.
  g.LoseByTimeOut();
  for (const FireHandler* fire : fires) EXPECT_FALSE(fire->GetGameObject().ActiveInHierarchy());
}

/// A wall the vehicle can drive straight at from where it stands: the first thing a level ray meets
/// 20 to 80 m away is on the "Buildings" layer.
bool FindWall(Vector3 from, Vector3& wall, Vector3& heading) {
  const int buildings = Layers::NameToLayer("Buildings");
  for (int i = 0; i < 16; ++i) {
    const Vector3 dir = Quaternion::Euler(0.0f, 22.5f * static_cast<float>(i), 0.0f) * Vector3::forward();
    RaycastHit hit;
    if (!Physics::Raycast(from + Vector3::up() * 1.0f, dir, &hit, 80.0f)) continue;
    if (hit.distance < 20.0f || hit.collider->GetGameObject().Layer() != buildings) continue;
    wall = hit.point, heading = dir;
    return true;
  }
  return false;
}

TEST_F(JobStepsInGame, ACrashIntoAWallCostsTimeOnlyWithAPatientAboard) {
  for (const bool aboard : {false, true}) {
    SCOPED_TRACE(aboard ? "patient aboard" : "nobody aboard");
    Game g(mixer, synth);
    g.EnterFirstMap();
    g.Seconds(2.1f);  // two ticks of the clock
    Vector3 wall, heading;
    ASSERT_TRUE(FindWall(Vehicle(g).Container->GetTransform().Position(), wall, heading));
    g.calls().SetPersonIsInAmbulance(aboard);
    g.calls()._canDamage = true;  // as on the way to hospital
    const float left = g.calls()._missionLeftSeconds;
    Place(g, wall - heading * 16.0f, heading);
    Throttle(g, 4.0f);
    if (aboard) {
      // One crash: a fourteenth of the time left at the tick before it.
      EXPECT_LE(g.calls()._missionDecreaseSeconds, left / 14.0f + 0.01f);
      EXPECT_GE(g.calls()._missionDecreaseSeconds, (left - 5.0f) / 14.0f);
      EXPECT_EQ(Toast(), CrashToast);
    } else {
      EXPECT_EQ(g.calls()._missionDecreaseSeconds, 0.0f);
      EXPECT_NE(Toast(), CrashToast);
    }
  }
}

}  // namespace
}  // namespace sv::test
