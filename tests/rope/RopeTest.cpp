// The jointed rope through Bullet: fixed points sit on their anchors, a free point hangs midway between
// its neighbours just above the ground found below it, and the handler measures and lines the rope.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "rope/RopeHandler.h"
#include "rope/RopeJoint.h"

namespace sv::test {
namespace {

// The fixture strings three points between a hook at (0, 1.2, 0) and a casualty at (6, 0.5, 2),
// above a road whose top is at y = 0. The outer points are fixed to those two ends and the middle
// one is free, so the tests can work out its place from the ends alone.
class Rope : public ::testing::Test {
 protected:
  Scene scene;
  PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();
  GameObject* ground = nullptr;
  RopeHandler* rope = nullptr;
  Transform* hook = nullptr;      // on the vehicle
  Transform* casualty = nullptr;  // where the rope ends
  std::vector<RopeJoint*> joints;

  void SetUp() override {
    ground = scene.CreateGameObject("Road");
    ground->SetLayer(Layers::NameToLayer("Road"));
    ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
    hook = &scene.CreateGameObject("Hook")->GetTransform();
    hook->SetPosition({0.0f, 1.2f, 0.0f});
    casualty = &scene.CreateGameObject("Harness")->GetTransform();
    casualty->SetPosition({6.0f, 0.5f, 2.0f});

    GameObject* handler = scene.CreateGameObject("Rope");
    // Held inactive until the joints are linked, since the points are placed on activation: the
    // first test reads their positions before any frame has run.
    handler->SetActive(false);
    rope = handler->AddComponent<RopeHandler>();
    Transform* player = &scene.CreateGameObject("Player")->GetTransform();
    player->SetPosition({3.0f, 0.9f, 4.0f});
    rope->PlayerTransform = player;
    for (int i = 0; i < 3; ++i) {
      GameObject* point = scene.CreateGameObject("RopePoint" + std::to_string(i), &handler->GetTransform());
      point->SetLayer(Layers::NameToLayer("Trailer"));  // not ground: the height ray passes it
      point->AddComponent<SphereCollider>()->SetRadius(0.05f);
      // Without gravity nothing but the joint's own placement moves the free point, so its height
      // can be checked closely.
      point->AddComponent<Rigidbody>()->SetUseGravity(false);
      auto* joint = point->AddComponent<RopeJoint>();
      joint->RopeID = i;
      joints.push_back(joint);
      // The order of insertion matters: it is the order in which the handler runs its line through
      // the points.
      rope->RopeJoints.emplace_back(&point->GetTransform());
    }
    // The links form a chain from hook to casualty. Only the first point's previous side and the
    // last point's next side are marked fixed, which leaves the middle one free to hang.
    joints[0]->ConnectedTransformPrev = hook;
    joints[0]->IsFixedJointPrev = true;
    joints[0]->ConnectedTransformNext = &joints[1]->GetTransform();
    joints[1]->ConnectedTransformPrev = &joints[0]->GetTransform();
    joints[1]->ConnectedTransformNext = &joints[2]->GetTransform();
    joints[2]->ConnectedTransformPrev = &joints[1]->GetTransform();
    joints[2]->ConnectedTransformNext = casualty;
    joints[2]->IsFixedJointNext = true;
    handler->SetActive(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }
  Vector3 At(int i) const { return joints[static_cast<size_t>(i)]->GetTransform().Position(); }
};

// The free point starts at the player's exact position, height included, while its wanted height
// is already 0.1 above the road. It only moves there once frames run.
TEST_F(Rope, FixedPointsJumpToTheirAnchorsAndTheFreeOneStartsAtThePlayerOnTheGround) {
  EXPECT_EQ(At(0), hook->Position());
  EXPECT_EQ(At(2), casualty->Position());
  EXPECT_TRUE(joints[0]->SelfRigidbody->IsKinematic());
  EXPECT_TRUE(joints[2]->SelfRigidbody->IsKinematic());
  EXPECT_FALSE(joints[1]->SelfRigidbody->IsKinematic());
  EXPECT_EQ(At(1), (Vector3{3.0f, 0.9f, 4.0f}));
  EXPECT_TRUE(joints[1]->CanBeRopeAligned);
  EXPECT_FALSE(joints[0]->CanBeRopeAligned);
  EXPECT_NEAR(joints[1]->WantedYPosition, 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(joints[1]->TimeSinceRaycastPos, 0.1f);
}

TEST_F(Rope, FreePointHangsMidwayAboveTheGroundAndFollowsWhenTheAnchorsMove) {
  Frames(2);
  // The middle of (0, 0) and (6, 2) in x and z is (3, 1). The height comes from the ground plus
  // 0.1, not from the ends, whose mean would be 0.85.
  EXPECT_LT(Vector3::Distance(At(1), {3.0f, 0.1f, 1.0f}), 1e-3f);

  hook->SetPosition({-4.0f, 1.2f, -2.0f});
  // A crate now lies under the middle of the rope: the point settles on top of it.
  GameObject* crate = scene.CreateGameObject("Crate");
  crate->SetLayer(Layers::NameToLayer("Road"));
  // With the hook moved, the middle is x = 1, z = 0. The crate's top is at 0.4 + 0.4 = 0.8, so the
  // point should rest at 0.9.
  crate->GetTransform().SetPosition({1.0f, 0.4f, 0.0f});
  crate->AddComponent<BoxCollider>()->SetSize({2.0f, 0.8f, 2.0f});
  Frames(3);
  EXPECT_EQ(At(0), hook->Position());
  EXPECT_LT(Vector3::Distance(At(1), {1.0f, 0.9f, 0.0f}), 1e-3f);
}

TEST_F(Rope, HandlerMeasuresTheRopeAndLinesItThroughThePointsInOrder) {
  Frames(2);
  const float expected = Vector3::Distance(At(0), At(1)) + Vector3::Distance(At(1), At(2));
  EXPECT_NEAR(rope->CurRopeDistance, expected, 1e-4f);
  // The length is divided by the three points, not by the two stretches between them: about 6.54
  // in all gives about 2.18.
  EXPECT_NEAR(rope->GetRopeJointDistance(), expected / 3.0f, 1e-4f);
  ASSERT_EQ(rope->RopeLine().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rope->RopeLine()[static_cast<size_t>(i)], At(i));
  EXPECT_EQ(RopeHandler::Instance, rope);
}

}  // namespace
}  // namespace sv::test
