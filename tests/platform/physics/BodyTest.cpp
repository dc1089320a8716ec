/*
 * Checks how rigid bodies move under gravity, drag, forces and constraints, and how they follow
 * their transforms and colliders. A test builds its objects through the fixture, acts on the
 * Rigidbody, runs some 0.02 s steps and compares the pose or velocity with a hand-computed value.
 * Tests that loop over cases share one world, so they destroy the body of a case and run one more
 * step before creating the next in the same region.
 */
#include "PhysicsFixture.h"
#include "platform/core/Transform.h"

namespace sv::test {
namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, FallingBoxLandsOnStaticGroundAndComesToRest) {
  Ground();
  GameObject* box = Box("Box", {0, 5, 0});
  Rigidbody* rb = box->GetComponent<Rigidbody>();
  // The box falls 4.5 m in about 1 s, which leaves 2 s of the 150 steps to settle. Its centre then
  // rests half its 1 m height above the ground. Sleep needs a longer calm period, hence the
  // further 200 steps.
  Steps(150);
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
  Steps(200);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(world.StepCount(), 350);
}

TEST_F(BodyTest, DragDividesVelocityByOnePlusDragTimesStep) {
  struct Case {
    float drag;
    int steps;
  };
  for (Case c : {Case{0.0f, 1}, Case{1.0f, 1}, Case{3.0f, 1}, Case{10.0f, 5}, Case{0.5f, 50}}) {
    SCOPED_TRACE(c.drag);
    GameObject* go = Box("Body", {0, 100, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(c.drag);
    rb->SetAngularDrag(c.drag);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    Steps(c.steps);
    // The formula is applied once per step and compounds. Drag 1 for one step gives 10 / 1.02 =
    // 9.804; drag 10 for five steps gives 10 / 1.2^5 = 4.019. Gravity is off, so nothing else
    // changes the velocity.
    const float factor = std::pow(1.0f / (1.0f + c.drag * 0.02f), static_cast<float>(c.steps));
    EXPECT_NEAR(rb->Velocity().x, 10.0f * factor, 1e-3f);
    EXPECT_NEAR(rb->AngularVelocity().y, 2.0f * factor, 1e-3f);
    Destroy(go);
    // Runs a frame after Destroy so that the old body is out of the world before the next case
    // puts one at the same spot.
    Steps(1);
  }
}

TEST_F(BodyTest, FrozenAxesNeitherMoveNorTurn) {
  struct Case {
    RigidbodyConstraints constraints;
    Vector3 moves;  // 1 where the position may change
    Vector3 turns;  // 1 where the angular velocity may be non-zero
  };
  using C = RigidbodyConstraints;
  const Case cases[] = {
      {C::None, {1, 1, 1}, {1, 1, 1}},
      {C::FreezePositionX, {0, 1, 1}, {1, 1, 1}},
      {C::FreezePositionY | C::FreezeRotationZ, {1, 0, 1}, {1, 1, 0}},
      {C::FreezeRotation, {1, 1, 1}, {0, 0, 0}},
      {C::FreezeAll, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    GameObject* go = Box("Body", {0, 50, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetConstraints(c.constraints);
    // The push and the spin have a different non-zero part on each axis, so an axis that stays
    // still must be a frozen one. Gravity stays on: in 0.2 s it takes about 0.2 m from the 0.8 m
    // rise, which still leaves free y movement well above the 0.1 m threshold.
    rb->AddForce({3, 4, 5}, ForceMode::VelocityChange);
    rb->AddTorque({1, 2, 3}, ForceMode::VelocityChange);
    Steps(10);
    const Vector3 moved = go->GetTransform().Position() - Vector3{0, 50, 0};
    const Vector3 w = rb->AngularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
      if (c.moves[axis] == 0.0f)
        EXPECT_NEAR(moved[axis], 0.0f, 1e-5f) << "axis " << axis;
      else
        EXPECT_GT(std::fabs(moved[axis]), 0.1f) << "axis " << axis;
      if (c.turns[axis] == 0.0f)
        EXPECT_NEAR(w[axis], 0.0f, 1e-5f) << "axis " << axis;
      else
        EXPECT_GT(std::fabs(w[axis]), 0.1f) << "axis " << axis;
    }
    Destroy(go);
    Steps(1);
  }
}

TEST_F(BodyTest, ForceModesScaleByMassAndStepAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step for 10 units on a 2 kg body
  };
  // Force divides by mass and multiplies by the step: 10 / 2 x 0.02 = 0.1. Acceleration skips the
  // mass and gives 0.2, Impulse skips the step and gives 5, and VelocityChange skips both.
  for (Case c : {Case{ForceMode::Force, 10.0f / 2.0f * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
                 Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* go = Box("Body", {0, 50, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2.0f);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f);
    Destroy(go);
    Steps(1);
  }
}

TEST_F(BodyTest, ExplosionFallsOffLinearlyInsideTheRadius) {
  struct Case {
    float distance;
    float expectedSpeed;
  };
  // The speed is 10 x (1 - distance / 100): 9 at 10 m, 1 at 90 m and 0 beyond the radius instead
  // of a negative pull. Distance counts to the centre of the body; measured to the box's near
  // face, the first case would give 9.05.
  for (Case c : {Case{10.0f, 9.0f}, Case{50.0f, 5.0f}, Case{90.0f, 1.0f}, Case{120.0f, 0.0f}}) {
    SCOPED_TRACE(c.distance);
    GameObject* go = Box("Body", {c.distance, 50, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(1500.0f);
    rb->AddExplosionForce(10.0f, {0, 50, 0}, 100.0f, 0.0f, ForceMode::VelocityChange);
    // Read without a step in between, so a velocity change has to be visible as soon as the call
    // returns. The large mass must not matter in this mode.
    EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-4f);
    Destroy(go);
    Steps(1);
  }
}

TEST_F(BodyTest, ExplosionUpwardsModifierLifts) {
  GameObject* go = Box("Body", {10, 50, 0});
  auto* rb = go->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->AddExplosionForce(10.0f, {0, 50, 0}, 0.0f, 10.0f, ForceMode::VelocityChange);
  // Direction from 10 m below the point: 45 degrees up, full strength with radius 0.
  EXPECT_NEAR(rb->Velocity().x, 10.0f * 0.70711f, 1e-3f);
  EXPECT_NEAR(rb->Velocity().y, 10.0f * 0.70711f, 1e-3f);
}

TEST_F(BodyTest, MovingTheTransformTeleportsTheBody) {
  Ground();
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(5);
  // Writing the transform has to override the pose of a body already resting on the ground. One
  // step of falling takes only a few millimetres, so a height between 9.9 and 10 shows that the
  // body started from the new place.
  box->GetTransform().SetPosition({30, 10, -4});
  Steps(1);
  const Vector3 p = box->GetTransform().Position();
  EXPECT_NEAR(p.x, 30.0f, 1e-4f);
  EXPECT_NEAR(p.z, -4.0f, 1e-4f);
  EXPECT_LT(p.y, 10.0f);  // it falls from there
  EXPECT_GT(p.y, 9.9f);
}

TEST_F(BodyTest, MovingAParentTeleportsTheChildBody) {
  GameObject* container = scene.CreateGameObject("Container");
  GameObject* box = scene.CreateGameObject("Body", &container->GetTransform());
  box->AddComponent<BoxCollider>();
  auto* rb = box->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  Steps(2);
  // The child's own local position is untouched, so the body must notice a change in its world
  // pose. The jump must not be turned into speed either: 100 m in one step would be 5000 m/s.
  container->GetTransform().SetPosition({100, 0, 0});
  Steps(1);
  EXPECT_NEAR(box->GetTransform().Position().x, 100.0f, 1e-4f);
  EXPECT_NEAR(rb->Velocity().Magnitude(), 0.0f, 1e-6f);
}

TEST_F(BodyTest, KinematicMovePositionPushesDynamicBodies) {
  Ground();
  GameObject* pusher = Box("Pusher", {-2, 0.5f, 0});
  pusher->GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* box = Box("Box", {0, 0.5f, 0});
  Steps(5);
  for (int i = 0; i < 50; ++i) {
    // Moves 0.1 m per step, or 5 m/s, from x = -2 to 3. Both boxes are 1 m wide, so a box pushed
    // cleanly ends near x = 4 or beyond; 3.5 leaves room for some overlap.
    pusher->GetComponent<Rigidbody>()->MovePosition({-2.0f + 0.1f * (i + 1), 0.5f, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->GetTransform().Position().x, 3.0f, 1e-4f);
  EXPECT_GT(box->GetTransform().Position().x, 3.5f);
}

TEST_F(BodyTest, CentreOfMassFollowsTheCollidersUntilSet) {
  GameObject* go = scene.CreateGameObject("Body");
  auto* box = go->AddComponent<BoxCollider>();
  box->SetCenter({0, 1, 0});
  auto* rb = go->AddComponent<Rigidbody>();
  EXPECT_NEAR(rb->CenterOfMass().y, 1.0f, 1e-5f);
  rb->SetCenterOfMass({0, -0.5f, 0.25f});
  EXPECT_NEAR(rb->CenterOfMass().y, -0.5f, 1e-5f);
  // The object is unrotated at the origin, so local and world centres coincide.
  EXPECT_NEAR(rb->WorldCenterOfMass().z, 0.25f, 1e-5f);
  // The object still sits where it was: the pose is the object's, not the centre's.
  Steps(1);
  EXPECT_NEAR(go->GetTransform().Position().z, 0.0f, 1e-5f);
}

TEST_F(BodyTest, CollidersOnChildrenFormOneCompoundBody) {
  Ground();
  GameObject* root = scene.CreateGameObject("Root");
  root->GetTransform().SetPosition({0, 3, 0});
  // The body is added before any collider exists, so colliders that appear later on child objects
  // must still join it.
  auto* rb = root->AddComponent<Rigidbody>();
  GameObject* left = scene.CreateGameObject("Left", &root->GetTransform());
  left->GetTransform().SetLocalPosition({-1, 0, 0});
  auto* leftBox = left->AddComponent<BoxCollider>();
  GameObject* right = scene.CreateGameObject("Right", &root->GetTransform());
  right->GetTransform().SetLocalPosition({1, 0, 0});
  right->AddComponent<BoxCollider>();
  EXPECT_EQ(leftBox->AttachedRigidbody(), rb);
  Steps(150);
  // Both feet rest on the ground, level: the compound landed as one piece.
  EXPECT_NEAR(left->GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(right->GetTransform().Position().y, 0.5f, 0.03f);
  RaycastHit hit;
  // The ray comes down over the left box alone. The hit names the child's own collider but the
  // body on the root, which is how callers tell the parts of a compound apart.
  ASSERT_TRUE(world.Raycast({-1, 10, 0}, Vector3::down(), &hit));
  EXPECT_EQ(hit.collider, leftBox);
  EXPECT_EQ(hit.rigidbody, rb);
}

}  // namespace
}  // namespace sv::test
