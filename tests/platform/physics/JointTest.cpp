#include "PhysicsFixture.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConfigurableJoint.h"

namespace sv::test {
namespace {

class JointTest : public PhysicsFixture {
 protected:
  // A 10 kg car at the origin and a 5 kg trailer 2 m behind it, hitched rigidly, in free fall off.
  GameObject* car = nullptr;
  GameObject* trailer = nullptr;
  ConfigurableJoint* joint = nullptr;
  Probe* carProbe = nullptr;

  void SetUp() override {
    car = Box("Car", {0, 10, 0});
    trailer = Box("Trailer", {0, 10, -2});
    for (GameObject* go : {car, trailer}) go->GetComponent<Rigidbody>()->SetUseGravity(false);
    car->GetComponent<Rigidbody>()->SetMass(10.0f);
    trailer->GetComponent<Rigidbody>()->SetMass(5.0f);
    car->GetComponent<Rigidbody>()->SetIsKinematic(true);
    joint = car->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(trailer->GetComponent<Rigidbody>());
    joint->SetAnchor({0, 0, -1});
    joint->SetAxis({0, 1, 0});
    joint->SetConfiguredInWorldSpace(true);
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
    joint->SetLowAngularXLimit({-80});
    joint->SetHighAngularXLimit({80});
    joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
    joint->SetAngularYLimit({15});
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    carProbe = car->AddComponent<Probe>();
  }
  void Pull(float newtons, int steps) {
    for (int i = 0; i < steps; ++i) {
      trailer->GetComponent<Rigidbody>()->AddForce({0, 0, -newtons});
      Steps(1);
    }
  }
};

TEST_F(JointTest, AutoConfiguredAnchorHoldsTheTrailerBehind) {
  trailer->GetComponent<Rigidbody>()->SetUseGravity(true);
  Steps(100);
  EXPECT_FALSE(joint->IsBroken());
  const Vector3 p = trailer->GetTransform().Position();
  // Hanging 1 m behind the hitch, it pitches down until the 15 degree limit holds it.
  const float droop = std::sin(15.0f * Mathf::Deg2Rad);
  EXPECT_NEAR(p.y, 10.0f - droop, 0.02f);
  EXPECT_NEAR(p.z, -1.0f - std::cos(15.0f * Mathf::Deg2Rad), 0.02f);
  EXPECT_NEAR(joint->ConnectedAnchor().z, 1.0f, 1e-4f);  // the car's anchor, in the trailer's frame
}

TEST_F(JointTest, InfiniteBreakForceNeverBreaksThenAFiniteOneTearsAboveIt) {
  joint->SetBreakForce(Mathf::Infinity);
  Pull(1.0e6f, 5);
  EXPECT_FALSE(joint->IsBroken());
  EXPECT_TRUE(carProbe->breaks.empty());
  EXPECT_NEAR(trailer->GetTransform().Position().z, -2.0f, 0.05f);

  joint->SetBreakForce(500000.0f);
  Pull(400000.0f, 5);  // below the threshold: holds
  EXPECT_FALSE(joint->IsBroken());
  Ref<ConfigurableJoint> held(joint);
  Pull(600000.0f, 1);
  ASSERT_EQ(carProbe->breaks.size(), 1u);
  EXPECT_GT(carProbe->breaks[0], 500000.0f);
  EXPECT_LT(carProbe->breaks[0], 700000.0f);
  // The engine removed the joint it broke at the end of that frame; the trailer is free.
  EXPECT_FALSE(held);
  EXPECT_EQ(car->GetComponent<ConfigurableJoint>(), nullptr);
  Pull(1000.0f, 10);
  EXPECT_LT(trailer->GetTransform().Position().z, -3.0f);
  EXPECT_EQ(carProbe->breaks.size(), 1u);
}

TEST_F(JointTest, SwingIsLimitedAboutThePrimaryAxis) {
  auto* rb = trailer->GetComponent<Rigidbody>();
  for (int i = 0; i < 100; ++i) {
    rb->AddForce({200, 0, 0});  // sideways: swings about the vertical axis
    Steps(1);
  }
  const Vector3 offset = trailer->GetTransform().Position() - Vector3{0, 10, -1};
  const float swing = std::atan2(offset.x, -offset.z) * Mathf::Rad2Deg;
  EXPECT_GT(swing, 60.0f);
  EXPECT_LT(swing, 85.0f);
}

}  // namespace
}  // namespace sv::test
