// A van towing a trailer that rolls on its own raycast wheels, hitched by a configurable joint.

#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"
#include "platform/physics/ConfigurableJoint.h"

namespace sv::test {
namespace {

// Hitches an unpowered two-wheeled trailer to a van and checks that a long weaving drive neither
// breaks the joint nor tips the trailer. SetUp builds both vehicles before the joint, which needs
// the trailer's rigidbody. The probe sits on the van beside the joint and counts break callbacks,
// while the test samples joint force and trailer attitude before each frame.
struct BreakProbe : Behaviour {
  int breaks = 0;
  void OnJointBreak(float) override { ++breaks; }
};

class VehicleTowTest : public VehicleFixture {
 protected:
  VehicleController* van = nullptr;
  VehicleController* trailer = nullptr;
  Ref<ConfigurableJoint> joint;
  BreakProbe* probe = nullptr;

  void SetUp() override {
    VehicleFixture::SetUp();
    van = MakeVehicle("Van", {0, 0.2f, 0});
    VehicleSettings t;
    t.Mass = 800.0f;
    t.MaxDriveForce = 0.0f;
    t.CenterOfMassOffset = {0, -0.2f, 0};
    t.Wheels.resize(2);
    for (int i = 0; i < 2; ++i) {
      WheelSettings& w = t.Wheels[static_cast<size_t>(i)];
      // Both wheels share one axle 0.6 m behind the trailer's origin, so the hitch has to keep the
      // trailer level.
      w.Position = {i == 0 ? -0.85f : 0.85f, 0.6f, -0.6f};
      w.SuspensionStiffness = 40000.0f;
      w.DampingCompression = 2500.0f;
      w.DampingRelaxation = 3500.0f;
      w.HasBrake = false;
    }
    trailer = MakeVehicle("Trailer", {0, 0.2f, -5.3f}, t, {2.0f, 1.2f, 3.6f});
    probe = van->GetGameObject().AddComponent<BreakProbe>();
    auto* j = van->GetGameObject().AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(trailer->GetGameObject().GetComponent<Rigidbody>());
    // In van space this is 0.3 m behind the 5.2 m body box. The trailer starts at z = -5.3, so the
    // same point is z = 2.4 in its own space, which the final check relies on.
    j->SetAnchor({0, 1.1f, -2.9f});
    j->SetAxis({0, 1, 0});
    j->SetConfiguredInWorldSpace(true);
    j->SetXMotion(ConfigurableJointMotion::Locked);
    j->SetYMotion(ConfigurableJointMotion::Locked);
    j->SetZMotion(ConfigurableJointMotion::Locked);
    // With the joint axis pointing up, this is the yaw between van and trailer, allowed 80 degrees
    // either way so that the pair can corner.
    j->SetAngularXMotion(ConfigurableJointMotion::Limited);
    j->SetLowAngularXLimit({-80});
    j->SetHighAngularXLimit({80});
    j->SetAngularYMotion(ConfigurableJointMotion::Limited);
    j->SetAngularYLimit({15});
    j->SetAngularZMotion(ConfigurableJointMotion::Locked);
    j->SetProjectionMode(JointProjectionMode::PositionAndRotation);
    j->SetBreakForce(500000.0f);
    joint = j;
  }
};

TEST_F(VehicleTowTest, TowsATrailerRoundCornersAtCitySpeedWithTheHitchFarFromTearing) {
  int step = 0;
  float strongest = 0.0f, lowestUp = 1.0f;
  bool trailerGrounded = true;
  Run(60.0f, [&] {
    ++step;
    // Circling with a weave, holding 12 m/s.
    Inputs(*van, 0.35f + 0.15f * std::sin(0.01f * static_cast<float>(step)),
           van->ForwardSpeed() < 12.0f ? 1.0f : 0.0f, 0, 0);
    // The joint is looked up again every frame and skipped if it is gone; the assertion after the
    // run catches that case.
    if (ConfigurableJoint* j = joint.Get()) strongest = std::max(strongest, j->CurrentForce().Magnitude());
    // The first 100 steps, two seconds, are left out while the trailer settles on its springs.
    if (step > 100) {
      lowestUp = std::min(lowestUp, trailer->GetTransform().Up().y);
      trailerGrounded &= trailer->Wheel(0).IsGrounded && trailer->Wheel(1).IsGrounded;
    }
  });
  EXPECT_EQ(probe->breaks, 0);
  ASSERT_NE(joint.Get(), nullptr);
  EXPECT_LT(strongest, 50000.0f);  // a tenth of the tearing force
  EXPECT_GT(lowestUp, std::cos(15.0f * Mathf::Deg2Rad));
  EXPECT_TRUE(trailerGrounded);
  EXPECT_GT(van->ForwardSpeed(), 11.0f);
  // Still hitched: the trailer's front stays at the van's tow point.
  const Vector3 hitch = van->GetTransform().TransformPoint({0, 1.1f, -2.9f});
  EXPECT_LT(Vector3::Distance(hitch, trailer->GetTransform().TransformPoint({0, 1.1f - 0.0f, 2.4f})), 0.3f);
}

}  // namespace
}  // namespace sv::test
