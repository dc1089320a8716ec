// What a new player feels at the wheel: reverse reads "R", a wall gives a crash and a small bounce, a
// lamp post or a tree stops the vehicle instead of letting it through.

#include <cmath>

#include "NewPlayerGame.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

class AtTheWheel : public NewPlayerGame {
 protected:
  static VehicleData& Active() { return VehicleManager::Instance->GetActiveVehicle(); }
  static Rigidbody& Body() { return *Active().SelfRigidbody; }
  PhysicsWorld& Physics() { return PhysicsWorld::For(*scene); }
  /// The nearest surface of `layer` round the spawn point, swept for all round at `height` with a
  /// ball of `radius` (thin posts slip between rays).
  bool Nearest(const char* layer, float height, RaycastHit& found, Vector3& towards, float radius = 0.0f) {
    const Vector3 start = Active().Container->GetTransform().Position() + Vector3(0.0f, height, 0.0f);
    bool any = false;
    for (float degrees = 0.0f; degrees < 360.0f; degrees += 5.0f) {
      const float r = degrees * 3.14159265f / 180.0f;
      const Vector3 dir(std::sin(r), 0.0f, std::cos(r));
      RaycastHit hit;
      const uint32_t mask = Layers::GetMask({layer});
      const bool hitSomething = radius > 0.0f ? Physics().SphereCast(start, radius, dir, &hit, 70.0f, mask)
                                              : Physics().Raycast(start, dir, &hit, 70.0f, mask);
      if (hitSomething && (!any || hit.distance < found.distance) && hit.distance > 8.0f) {
        found = hit;
        towards = dir;
        any = true;
      }
    }
    return any;
  }
  /// At rest `distance` metres short of `point`, facing it along `towards`, then rolling at `speed`.
  void RollInto(Vector3 point, Vector3 towards, float distance, float speed) {
    Transform& t = Active().Container->GetTransform();
    t.SetPosition(Vector3(point.x, t.Position().y, point.z) - towards * distance);
    t.SetRotation(Quaternion::LookRotation(towards));
    Body().SetAngularVelocity(Vector3::zero());
    Body().SetVelocity(towards * speed);
  }
};

TEST_F(AtTheWheel, BackingUpReadsRWithTheSpeed) {
  EnterWithTheMouse();
  EXPECT_EQ(Text("Ingame/SafeArea/Speedometer/SpeedometerLabel"), "0 mph");
  sdl.KeyDown(KeyCode::S);
  Frames(2);
  Tap(KeyCode::Return);  // the keyboard's help
  Frames(120);
  const std::string shown = Text("Ingame/SafeArea/Speedometer/SpeedometerLabel");
  sdl.KeyUp(KeyCode::S);
  ASSERT_LT(Active().CarScript->SelfVehicleController->ForwardSpeed(), -1.0f);
  EXPECT_EQ(shown.rfind("R ", 0), 0u) << shown;
  EXPECT_NE(shown, "R 0 mph");
}

TEST_F(AtTheWheel, AWallGivesACrashAndASmallBounce) {
  EnterWithTheMouse();
  RaycastHit wall;
  Vector3 towards;
  ASSERT_TRUE(Nearest("Buildings", 1.5f, wall, towards));
  RollInto(wall.point, towards, 10.0f, 14.0f);
  VehicleAudio& audio = *Active().CarScript->SelfVehicleAudio.Get();
  const int before = audio.ImpactsSounded();
  float bouncedOut = 0.0f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    bouncedOut = std::max(bouncedOut, -Vector3::Dot(Body().Velocity(), towards));
  }
  EXPECT_GT(audio.ImpactsSounded(), before) << "no crash sound";
  EXPECT_GT(bouncedOut, 0.5f) << "a dead stop against the wall";
  EXPECT_LT(bouncedOut, 5.0f) << "a small bounce, not a rebound";
}

TEST_F(AtTheWheel, ALampPostOrATreeStopsTheVehicle) {
  EnterWithTheMouse();
  RaycastHit post;
  Vector3 towards;
  ASSERT_TRUE(Nearest("Props", 1.0f, post, towards, 1.0f));
  // Off the wall's line, dead on the post.
  RollInto(post.point, towards, 10.0f, 8.0f);
  Frames(180);
  const Vector3 past = Body().Position() - post.point;
  EXPECT_LT(Vector3::Dot(past, towards), 0.0f) << "the vehicle drove through it";
}

}  // namespace
}  // namespace sv::test
