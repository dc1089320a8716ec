// Every vehicle of the shipped roster, built by the vehicle builder, drives like a vehicle through
// Bullet: it stands level on its wheels, reaches a good part of its speed limit, and turns upright.

#include "VehicleGameFixture.h"

namespace sv::test {
namespace {

class ShippedVehicles : public VehicleGame {};

TEST_F(ShippedVehicles, EachOneDrivesBrakesAndTurnsUpright) {
  const VehicleRosterLoad roster = LoadVehicleRosterFile(SV_CONTENT_DIR "/vehicles.json");
  ASSERT_TRUE(roster.Ok()) << roster.Error;
  Start(roster.Vehicles);
  for (int id = 0; id < static_cast<int>(roster.Vehicles.size()); ++id) {
    vehicles->OnVehicleChanged(id, false);
    EnterDriving();
    const std::string name = Active().BikeName;
    EXPECT_TRUE(Controller().IsAnyWheelGrounded()) << name;
    EXPECT_GT(Body().Position().y, -0.2f) << name << " sits on its wheels, not its belly";
    Drive(1.0f);
    Seconds(8.0f);
    EXPECT_GT(Speed(), 0.6f * Controller().ForwardSpeedLimit()) << name;
    EXPECT_LT(Speed(), Controller().ForwardSpeedLimit() + 1.0f) << name;
    Drive(1.0f, 1.0f);
    Seconds(3.0f);
    EXPECT_LT(std::fabs(Handler().GetRollDegrees()), 20.0f) << name << " stays upright in a full turn";
    Drive(-1.0f);
    Seconds(6.0f);
    EXPECT_LT(Speed(), 1.0f) << name << " brakes to a stop";
    Drive(0.0f);
    vehicles->CleanupLevelVehicles();
  }
}

}  // namespace
}  // namespace sv::test
