// Where the driving camera may stand: never inside a building behind the vehicle, and in first person at
// the driver's eyes, under the cab roof and clear of the light bar.

#include "NewPlayerGame.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "player/CameraManager.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

class CameraPlacement : public NewPlayerGame {
 protected:
  static VehicleData& Active() { return VehicleManager::Instance->GetActiveVehicle(); }
  static Vector3 CameraPosition() { return CameraManager::Instance->MainCamera->GetTransform().Position(); }
  PhysicsWorld& Physics() { return PhysicsWorld::For(*scene); }
  /// Puts the vehicle at rest at `position` facing `forward`, and the chase camera behind it.
  void Park(Vector3 position, Vector3 forward) {
    Transform& t = Active().Container->GetTransform();
    t.SetPosition(position);
    t.SetRotation(Quaternion::LookRotation(forward));
    Active().SelfRigidbody->SetVelocity(Vector3::zero());
    Active().SelfRigidbody->SetAngularVelocity(Vector3::zero());
    CameraManager::Instance->SetInitialCamera(Active().Camera3rdPersonTransform.Get());
  }
  /// World box of a part of the active vehicle's model.
  static void PartBounds(const std::string& name, Vector3& low, Vector3& high) {
    Transform* part = Active().Container->GetTransform().Find("Model/" + name);
    ASSERT_NE(part, nullptr) << name;
    Vector3 min, max;
    part->GetGameObject().GetComponent<MeshRenderer>()->GetMesh()->Bounds(min, max);
    low = part->TransformPoint(min);
    high = part->TransformPoint(max);
    for (int i = 0; i < 3; ++i)
      if (low[i] > high[i]) std::swap(low[i], high[i]);
  }
};

TEST_F(CameraPlacement, TheChaseCameraStaysOutOfTheBuildingsBehindTheVehicle) {
  EnterWithTheMouse();
  const uint32_t buildings = Layers::GetMask({"Buildings"});
  // The nearest wall around the spawn point, which stands on a crossing: look all round.
  const Vector3 start = Active().Container->GetTransform().Position();
  RaycastHit wall;
  Vector3 away;
  bool found = false;
  for (float degrees = 0.0f; degrees < 360.0f; degrees += 15.0f) {
    const float r = degrees * 3.14159265f / 180.0f;
    const Vector3 dir(std::sin(r), 0.0f, std::cos(r));
    RaycastHit hit;
    if (Physics().Raycast(start + Vector3(0.0f, 2.0f, 0.0f), dir, &hit, 80.0f, buildings) &&
        (!found || hit.distance < wall.distance)) {
      wall = hit;
      away = dir * -1.0f;
      found = true;
    }
  }
  ASSERT_TRUE(found) << "no building near the spawn point";
  // Backed up to the wall: the camera's wanted place, 12 m behind, is deep inside the building.
  Park(Vector3(wall.point.x, start.y, wall.point.z) + away * 4.0f, away);
  Frames(90);
  const Vector3 camera = CameraPosition();
  EXPECT_TRUE(Physics().OverlapSphere(camera, 0.2f, buildings).empty()) << "the camera is inside a building";
  const Vector3 lookAt = Active().SelfRigidbody->Position() + Vector3(0.0f, 1.5f, 0.0f);
  RaycastHit between;
  EXPECT_FALSE(Physics().Linecast(lookAt, camera, &between, buildings)) << "a wall hides the vehicle";
  EXPECT_GT(Vector3::Distance(camera, lookAt), 1.0f);
}

TEST_F(CameraPlacement, TheFirstPersonCameraSitsAtTheDriversEyesUnderTheLightBar) {
  EnterWithTheMouse();
  CameraManager::Instance->CameraAngle = 1;
  CameraManager::Instance->SetCameraAngle(1, false);
  Frames(30);
  const Vector3 eye = CameraPosition();
  Vector3 cabLow, cabHigh, barLow, barHigh;
  PartBounds("Cab", cabLow, cabHigh);
  PartBounds("LightBar", barLow, barHigh);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(eye[i], cabLow[i]) << "axis " << i;
    EXPECT_LT(eye[i], cabHigh[i]) << "axis " << i;
  }
  EXPECT_LT(eye.y, barLow.y - 0.2f) << "the eye must sit below the light bar, not behind it";
  // Looking ahead the light bar is out of the view: above the top of a 60 degree field of view.
  const Vector3 forward = Active().Container->GetTransform().Forward();
  const Vector3 toBar = (barLow + barHigh) * 0.5f - eye;
  const float ahead = toBar.x * forward.x + toBar.z * forward.z;
  const float above = toBar.y;
  EXPECT_TRUE(ahead <= 0.0f || above / ahead > std::tan(30.0f * 3.14159265f / 180.0f));
}

}  // namespace
}  // namespace sv::test
