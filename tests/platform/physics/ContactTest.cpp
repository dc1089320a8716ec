/*
 * Checks which collision and trigger messages arrive, how often and with what data. Probes on the
 * objects log messages while the world steps, and the tests then compare counts and the first
 * entries on both sides of a pair. Other tests change layers, colliders or whole objects while
 * contacts exist, since that is where a stale contact or a repeated exit would show.
 */
#include "PhysicsFixture.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"

namespace sv::test {
namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, LandingReportsOneEnterWithImpulseAndApproachVelocity) {
  GameObject* ground = Ground();
  GameObject* box = Box("Box", {0, 3, 0});
  auto* boxProbe = box->AddComponent<Probe>();
  auto* groundProbe = ground->AddComponent<Probe>();
  // The 2.5 m fall takes about 36 steps, so most of the 100 are left for stay messages.
  Steps(100);
  ASSERT_EQ(boxProbe->Count("enter"), 1);
  ASSERT_EQ(groundProbe->Count("enter"), 1);
  EXPECT_GT(boxProbe->Count("stay"), 10);
  const auto& enter = boxProbe->log.front();
  EXPECT_EQ(enter.kind, "enter");
  EXPECT_EQ(enter.other, ground);
  EXPECT_GT(enter.contacts, 0);
  EXPECT_NEAR(enter.normal.y, 1.0f, 1e-3f);  // from the ground towards the box
  // Falling 2.5 m: about 7 m/s when it touches; the ground pushed the 1 kg box up by about that much.
  EXPECT_GT(enter.relativeVelocity.y, 6.0f);
  EXPECT_GT(enter.impulse.y, 5.0f);
  const auto& groundEnter = groundProbe->log.front();
  EXPECT_EQ(groundEnter.other, box);
  EXPECT_NEAR(groundEnter.normal.y, -1.0f, 1e-3f);
  // Both sides describe the same contact from their own view, so normal and impulse are mirrored.
  EXPECT_NEAR(groundEnter.impulse.y, -enter.impulse.y, 1e-4f);

  box->GetTransform().SetPosition({0, 10, 0});
  Steps(1);
  EXPECT_EQ(boxProbe->Count("exit"), 1);
  EXPECT_EQ(groundProbe->Count("exit"), 1);
  // The box has been lifted clear and drops only centimetres in these steps, so it cannot land
  // again; a second exit would be a repeat of the first.
  Steps(5);
  EXPECT_EQ(boxProbe->Count("exit"), 1);
}

TEST_F(ContactTest, TriggerReportsEnterAndExitExactlyOnceEach) {
  GameObject* zone = scene.CreateGameObject("Zone");
  zone->GetTransform().SetPosition({5, 0, 0});
  auto* zoneBox = zone->AddComponent<BoxCollider>();
  zoneBox->SetSize({2, 2, 2});
  zoneBox->SetIsTrigger(true);
  auto* zoneProbe = zone->AddComponent<Probe>();
  GameObject* mover = Box("Mover", {0, 0, 0});
  auto* rb = mover->GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  auto* moverProbe = mover->AddComponent<Probe>();
  std::vector<int> enterSteps;
  for (int i = 0; i < 100; ++i) {
    // The mover's centre travels from 0 to 10 m. The zone spans x = 4 to 6, so with the mover's
    // half width they overlap from 3.5 to 6.5, and the path contains one entry and one exit.
    rb->MovePosition({0.1f * (i + 1), 0, 0});
    Steps(1);
    // Stores the first step at which the enter is seen. The check below accepts a centre at 3.5 or
    // 3.6, as exact touching may or may not count as overlap.
    if (zoneProbe->Count("tenter") == 1 && enterSteps.empty()) enterSteps.push_back(i);
  }
  EXPECT_EQ(zoneProbe->Count("tenter"), 1);
  EXPECT_EQ(zoneProbe->Count("texit"), 1);
  EXPECT_EQ(moverProbe->Count("tenter"), 1);
  EXPECT_EQ(moverProbe->Count("texit"), 1);
  EXPECT_EQ(moverProbe->Count("enter"), 0);  // a trigger never makes a collision
  // Exact overlap, not bounding boxes: the 1 m box meets the 2 m zone once its centre passes x = 3.5.
  ASSERT_EQ(enterSteps.size(), 1u);
  const float centreAtEnter = 0.1f * (enterSteps[0] + 1);
  EXPECT_GT(centreAtEnter, 3.45f);
  EXPECT_LT(centreAtEnter, 3.65f);
}

TEST_F(ContactTest, IgnoredLayerPairFallsThrough) {
  const int bike = Layers::NameToLayer("Bike");
  const int road = Layers::NameToLayer("Road");
  GameObject* ground = Ground();
  ground->SetLayer(road);
  GameObject* blocked = Box("Blocked", {-3, 2, 0});
  blocked->SetLayer(bike);
  GameObject* other = Box("Other", {3, 2, 0});
  // Set as (bike, road) and read back as (road, bike), because the matrix is symmetric.
  world.IgnoreLayerCollision(bike, road);
  EXPECT_TRUE(world.GetIgnoreLayerCollision(road, bike));
  Steps(100);
  EXPECT_LT(blocked->GetTransform().Position().y, -5.0f);
  EXPECT_NEAR(other->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, ChangingALayerAtRunTimeAppliesTheMatrix) {
  const int bike = Layers::NameToLayer("Bike");
  const int ai = Layers::NameToLayer("AIVehicles");
  // Layer 0 is the one the ground keeps here, so boxes on the ai layer should pass through it.
  world.IgnoreLayerCollision(ai, 0);
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  box->SetLayer(bike);
  Steps(20);
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.03f);
  // The box is resting on the ground at this moment, so the change has to end an existing contact
  // and not just filter new ones.
  box->SetLayer(ai);
  Steps(50);
  EXPECT_LT(box->GetTransform().Position().y, -1.0f);
}

/// Destroys the other object and deactivates itself from inside the callback.
struct Wrecker : Behaviour {
  int calls = 0;
  void OnCollisionEnter(const Collision& c) override {
    ++calls;
    // Both calls run while the world is still delivering messages, so the pair being reported
    // loses one object and has the other deactivated mid-delivery.
    Destroy(c.gameObject);
    GetGameObject().SetActive(false);
  }
};

TEST_F(ContactTest, CallbackThatDestroysObjectsIsSafe) {
  GameObject* ground = Ground();
  auto* groundProbe = ground->AddComponent<Probe>();
  Box("A", {0, 0.5f, 0});
  // B starts 0.7 m above the top of A and reaches it after about 19 steps, by which time A has
  // already reported its contact with the ground.
  GameObject* b = Box("B", {0, 2.2f, 0});
  auto* wrecker = b->AddComponent<Wrecker>();
  Steps(60);
  EXPECT_EQ(wrecker->calls, 1);
  EXPECT_EQ(scene.Find("A"), nullptr);
  EXPECT_FALSE(b->ActiveSelf());
  // The ground heard A arrive and, when A was freed, leave; nothing more after.
  EXPECT_EQ(groundProbe->Count("enter"), 1);
  EXPECT_EQ(groundProbe->Count("exit"), 1);
  Steps(20);
  EXPECT_EQ(groundProbe->Count("enter"), 1);
  // 60 + 20 steps: the world kept stepping after the callback.
  EXPECT_EQ(world.StepCount(), 80);
}

TEST_F(ContactTest, DisablingAColliderEndsItsContacts) {
  GameObject* ground = Ground();
  auto* groundProbe = ground->AddComponent<Probe>();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(5);
  ASSERT_EQ(groundProbe->Count("enter"), 1);
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  // Checked without a step in between, so the exit must be sent from within SetEnabled. The steps
  // after it must not send it again.
  EXPECT_EQ(groundProbe->Count("exit"), 1);
  Steps(5);
  EXPECT_EQ(groundProbe->Count("exit"), 1);
  EXPECT_EQ(groundProbe->Count("enter"), 1);
}

}  // namespace
}  // namespace sv::test
