// The driver shows through the glazed cab: from the side, through the driver's window; from the
// driver's eyes, the hands on the wheel with the road beyond.

#include <gtest/gtest.h>

#include "people/PeopleTestContent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderTestScene.h"
#include "vehicles/PlayerVehicleBuilder.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleRoster.h"
#include "world/OnFootAssembly.h"
#include "world/VehicleModel.h"

namespace sv::test {
namespace {

class DriverCabRenderTest : public ::testing::Test {
 protected:
  RenderTestScene t{320, 240};
  VehicleRosterEntry entry;
  VehicleData vehicle;

  /// The ambulance turned to show its left side to the camera, the cab's window straight ahead.
  void BuildAmbulance(bool seated) {
    entry.Name = "City Ambulance";
    vehicle = BuildPlayerVehicle(t.scene, entry);
    BuildVehicleModel(*vehicle.Container, VehicleLookFor(entry));
    Transform& root = vehicle.Container->GetTransform();
    root.SetPositionAndRotation({1.7f, -1.25f, 3.2f}, Quaternion::Euler(0.0f, -90.0f, 0.0f));
    if (seated) {
      GameObject* holder = t.scene.CreateGameObject("Vehicles");
      holder->SetActive(false);
      auto* vehicles = holder->AddComponent<VehicleManager>();
      vehicles->Vehicles.push_back(vehicle);
      SeatDrivers(t.scene, GamePeople(), {entry}, *vehicles);
    }
    vehicle.Container->SetActive(true);
    vehicle.SelfRigidbody->SetIsKinematic(true);
  }
  /// Pixels of the paramedic's face and hands, seen through the tinted glass (no part of the ambulance
  /// is that warm brown: its band is red and yellow, the rest white, grey and black).
  static int Skin(const Frame& f) {
    return f.Count(0, 0, f.width, f.height,
                   [](Rgb c) { return c.r > c.g + 12 && c.g > c.b + 6 && c.b > 50 && c.r < 200; });
  }
};

TEST_F(DriverCabRenderTest, FromTheSideTheDriverShowsThroughTheWindow) {
  BuildAmbulance(true);
  t.Draw();
  const Frame f = t.Draw();
  EXPECT_GT(Skin(f), 150);
}

TEST_F(DriverCabRenderTest, FromTheDriversEyesTheHandsHoldTheWheelLowInTheView) {
  BuildAmbulance(true);
  t.Draw();
  const Transform& eyes = *vehicle.Camera1stPersonTransform;
  t.camera->GetTransform().SetPositionAndRotation(eyes.Position(), eyes.Rotation());
  t.camera->SetNearClipPlane(0.01f);
  const Frame f = t.Draw();
  const int low = f.Count(0, f.height / 2, f.width, f.height,
                          [](Rgb c) { return c.r > c.g + 12 && c.g > c.b + 6 && c.b > 30 && c.r < 230; });
  EXPECT_GT(low, 400);
  // Above the dashboard the windscreen shows the sky beyond.
  EXPECT_GT(f.Count(0, 0, f.width, f.height / 3, [](Rgb c) { return c.b > c.r + 40; }),
            f.width * f.height / 8);
}

TEST_F(DriverCabRenderTest, WithoutADriverNothingSkinColouredShows) {
  BuildAmbulance(false);
  t.Draw();
  EXPECT_EQ(Skin(t.Draw()), 0);
}

}  // namespace
}  // namespace sv::test
