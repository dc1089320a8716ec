// The steering-wheel model follows the steered wheels, up to its maximum rotation.

#include <cmath>

#include "VehicleFixture.h"
#include "platform/vehicle/SteeringWheelVisual.h"

namespace sv::test {
namespace {

class SteeringWheelVisualTest : public VehicleFixture {};

TEST_F(SteeringWheelVisualTest, TurnsWithTheSteeringUpToItsMaximum) {
  VehicleController* car = MakeVehicle("Van", {0, 0.2f, 0});
  GameObject* cab = scene.CreateGameObject("Cab", &car->GetTransform());
  GameObject* rim = scene.CreateGameObject("SteeringWheel", &cab->GetTransform());
  rim->GetTransform().SetLocalEulerAngles({-20, 0, 0});  // a raked column
  const Quaternion rest = rim->GetTransform().LocalRotation();
  auto* wheel = rim->AddComponent<SteeringWheelVisual>();
  wheel->SetMaxWheelRotation(100.0f);
  ASSERT_EQ(wheel->Controller(), car);  // found up the hierarchy

  struct Case {
    float steer;
    float degrees;
  };
  for (const Case c : {Case{1.0f, 100.0f}, Case{-1.0f, -100.0f}, Case{0.5f, 50.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "steering " << c.steer);
    Run(1.0f, [&] { Inputs(*car, c.steer, 0, 1, 1); });
    EXPECT_NEAR(wheel->CurrentRotation(), c.degrees, 0.01f);
    // Measured on the model itself: the angle between rest and now about the column.
    const Quaternion turn = Quaternion::Inverse(rest) * rim->GetTransform().LocalRotation();
    const Vector3 top = turn * Vector3::up();
    EXPECT_NEAR(std::atan2(top.x, top.y) * Mathf::Rad2Deg, c.degrees,
                0.05f);  // a right turn moves the top right
    EXPECT_NEAR(top.z, 0.0f, 1e-4f);
  }
}

TEST_F(SteeringWheelVisualTest, FollowsTheSteeredWheelsNotTheRawInput) {
  VehicleController* car = MakeVehicle("Van", {0, 0.2f, 0});
  auto* wheel =
      scene.CreateGameObject("SteeringWheel", &car->GetTransform())->AddComponent<SteeringWheelVisual>();
  Run(1.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  car->SetSteering(1.0f);
  Steps(1);
  // The road wheels need a moment to reach full lock, and the rim with them.
  EXPECT_GT(wheel->CurrentRotation(), 0.0f);
  EXPECT_LT(wheel->CurrentRotation(), wheel->MaxWheelRotation());
  EXPECT_NEAR(wheel->CurrentRotation() / wheel->MaxWheelRotation(),
              car->Wheel(0).SteerAngle / car->Settings().MaxSteerAngle, 0.01f);
}

}  // namespace
}  // namespace sv::test
