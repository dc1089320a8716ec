// The zone a step waits for, on real physics: only the awaited body counts, a kept trigger lets go at
// 25 m, and switching the body off leaves the zone.

#include <gtest/gtest.h>

#include "missions/MissionTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace sv::test {
namespace {

// Puts a trigger box at the origin and two kinematic bodies 60 m down the z axis, then slides them
// along z while the tests read the zone's flags. The bodies are built by member initialisers,
// after the scene and the physics world, so the constructor can already hand one to the zone as
// the body it waits for. The zone reaches 7 m each way and a body 2.5 m, so they overlap while
// their centres are less than 9.5 m apart.
struct Zone {
  Scene scene;
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  MissionTrigger* zone = nullptr;
  Rigidbody* body = Body("Ambulance");
  Rigidbody* other = Body("Traffic car");

  explicit Zone(bool keep) {
    GameObject* go = scene.CreateGameObject("Scene zone");
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({6, 4, 14});
    box->SetIsTrigger(true);
    go->AddComponent<MeshRenderer>();
    zone = go->AddComponent<MissionTrigger>();
    zone->keepTriggerForLongerDist = keep;
    zone->searchBody = body;
  }
  Rigidbody* Body(const std::string& name) {
    GameObject* go = scene.CreateGameObject(name);
    go->GetTransform().SetPosition({0, 0, -60});
    go->AddComponent<BoxCollider>()->SetSize({2, 2, 5});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    return rb;
  }
  void Move(Rigidbody* rb, float z) {
    rb->MovePosition({0, 0, z});
    // A few frames let physics carry out the move and the zone answer it before a test reads the
    // flags.
    for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
  }
};

TEST(MissionTrigger, OnlyTheAwaitedBodyTriggersTheZone) {
  Zone z(false);
  z.Move(z.other, 0.0f);
  EXPECT_FALSE(z.zone->triggered);
  z.Move(z.body, 0.0f);
  EXPECT_TRUE(z.zone->triggered);
  z.Move(z.other, -60.0f);
  EXPECT_TRUE(z.zone->triggered);
  // At 12 the body spans 9.5 to 14.5, clear of the zone's edge at 7, so a zone that does not keep
  // its trigger lets go.
  z.Move(z.body, 12.0f);
  EXPECT_FALSE(z.zone->triggered);
}

TEST(MissionTrigger, AKeptTriggerHoldsAfterLeavingUntilTheBodyIs25MetresAway) {
  Zone z(true);
  z.Move(z.body, 0.0f);
  ASSERT_TRUE(z.zone->triggered);
  z.Move(z.body, 15.0f);  // out of the volume, still near
  EXPECT_TRUE(z.zone->triggered);
  // Set while the body is outside and the trigger still held; coming back in clears it.
  EXPECT_TRUE(z.zone->allowUntrigger);
  z.Move(z.body, 3.0f);  // back in before 25 m: nothing changes
  EXPECT_TRUE(z.zone->triggered);
  EXPECT_FALSE(z.zone->allowUntrigger);
  z.Move(z.body, 24.0f);
  EXPECT_TRUE(z.zone->triggered);
  z.Move(z.body, 25.5f);
  EXPECT_FALSE(z.zone->triggered);
  EXPECT_FALSE(z.zone->allowUntrigger);
}

TEST(MissionTrigger, SwitchingTheAwaitedBodyOffLeavesAnyZoneAtOnce) {
  for (bool keep : {false, true}) {
    Zone z(keep);
    z.Move(z.body, 0.0f);
    ASSERT_TRUE(z.zone->triggered);
    // The body still stands at 0, so a kept trigger cannot let go by distance here.
    z.body->GetGameObject().SetActive(false);
    z.scene.Frame(0.02f);
    EXPECT_FALSE(z.zone->triggered) << keep;
  }
}

TEST(MissionTrigger, TheMarkerIsTheZonesOwnRenderer) {
  Zone z(false);
  ASSERT_TRUE(z.zone->meshRenderer);
  z.zone->SetMarkerVisible(false);
  EXPECT_FALSE(z.zone->meshRenderer->Enabled());
  z.zone->SetMarkerVisible(true);
  EXPECT_TRUE(z.zone->meshRenderer->Enabled());
}

}  // namespace
}  // namespace sv::test
