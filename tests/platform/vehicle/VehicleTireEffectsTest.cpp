// Skid times and skid marks from the tyres of a vehicle driven on real Bullet.

#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"
#include "platform/vehicle/VehicleTireEffects.h"

namespace sv::test {
namespace {

class VehicleTireEffectsTest : public VehicleFixture {
 protected:
  VehicleController* car = nullptr;
  VehicleTireEffects* tyres = nullptr;
  void SetUp() override {
    VehicleFixture::SetUp();
    car = MakeVehicle("Van", {0, 0.2f, 0});
    tyres = car->GetGameObject().AddComponent<VehicleTireEffects>();
    Run(1.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  }
};

TEST_F(VehicleTireEffectsTest, DrivingStraightNeverSkids) {
  bool skidded = false;
  Run(8.0f, [&] {
    Inputs(*car, 0, 1, 0, 0);
    skidded |= tyres->IsAnyTireSkidding();
  });
  Run(3.0f, [&] {
    Inputs(*car, 0, 0, 0.6f, 0);  // firm braking in a straight line
    skidded |= tyres->IsAnyTireSkidding();
  });
  EXPECT_FALSE(skidded);
  EXPECT_TRUE(tyres->SkidMarks().empty());
  EXPECT_EQ(tyres->WheelCount(), 4);
}

TEST_F(VehicleTireEffectsTest, AHandbrakeSlideSkidsTheRearTyresAndLaysMarksUntilItStops) {
  car->GetGameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
  Run(1.0f, [&] { Inputs(*car, 0.6f, 0, 0, 1); });
  EXPECT_TRUE(tyres->IsAnyTireSkidding());
  // The rear wheels (2 and 3) carry the handbrake and have slid the whole second, give or take a step.
  EXPECT_GT(std::max(tyres->SkidTime(2), tyres->SkidTime(3)), 0.9f);
  ASSERT_FALSE(tyres->SkidMarks().empty());
  for (const auto& mark : tyres->SkidMarks()) {
    EXPECT_NEAR(mark.From.y, 0.0f, 0.02f);
    EXPECT_NEAR(mark.To.y, 0.0f, 0.02f);
    EXPECT_GT(mark.Intensity, tyres->SkidThreshold());
    EXPECT_LT(Vector3::Distance(mark.From, mark.To), 20.0f * 0.02f * 1.5f);  // one step of travel
  }
  EXPECT_LE(static_cast<int>(tyres->SkidMarks().size()), VehicleTireEffects::MaxSkidMarks);

  Run(6.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  EXPECT_FALSE(tyres->IsAnyTireSkidding());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tyres->SkidTime(i), 0.0f) << "wheel " << i;
  EXPECT_EQ(tyres->SkidTime(7), 0.0f);  // no such wheel
}

}  // namespace
}  // namespace sv::test
