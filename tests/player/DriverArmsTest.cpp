// The driver's hands hold the rim of the steering wheel as it turns, and the arm bones are found by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "people/HumanBones.h"
#include "people/PeopleLibrary.h"
#include "people/PeopleTestContent.h"
#include "platform/core/Log.h"
#include "platform/vehicle/SteeringWheelVisual.h"
#include "platform/vehicle/VehicleFixture.h"
#include "player/DriverSeatBuilder.h"
#include "player/DriveyTootToot.h"

namespace sv::test {
namespace {

// Metres from `point` to the circle through the middle of the rim.
float DistanceToRim(const DriverSeat& seat, Vector3 point) {
  const Vector3 offset = point - seat.Wheel->Position();
  const Vector3 axis = seat.Wheel->Forward();
  const float along = Vector3::Dot(offset, axis);
  const float across = (offset - axis * along).Magnitude();
  return std::hypot(along, across - seat.RimRadius);
}

Vector3 Palm(const Figure& figure, std::string_view hand) {
  return figure.Bones->Bone(hand)->TransformPoint({0.0f, -0.07f, 0.0f});
}

class DriverArmsTest : public VehicleFixture {
 protected:
  DriverSeat Seat(VehicleController& car) {
    GameObject* seat = scene.CreateGameObject("Seat", &car.GetTransform());
    seat->GetTransform().SetLocalPosition({-0.4f, 0.5f, 1.2f});
    return BuildDriverSeat(scene, seat->GetTransform(), GamePeople(), PeopleNames::Paramedic);
  }
};

TEST_F(DriverArmsTest, BothHandsStayOnTheRimThroughAFullSteeringSweep) {
  VehicleController* car = MakeVehicle("Ambulance", {0, 0.2f, 0});
  const DriverSeat seat = Seat(*car);
  ASSERT_NE(seat.Arms, nullptr);
  Run(0.5f, [&] { Inputs(*car, 0, 0, 1, 1); });
  ASSERT_TRUE(seat.Arms->hasInit);
  EXPECT_FLOAT_EQ(seat.WheelVisual->MaxWheelRotation(), DriveyTootToot::WheelLockDegrees);

  float worst = 0.0f, leftest = 0.0f, rightest = 0.0f;
  float lowest = 1e9f, highest = -1e9f;
  // Full lock one way, across to full lock the other and back to the middle, one step at a time.
  for (int frame = 0; frame < 400; ++frame) {
    const float t = static_cast<float>(frame) / 400.0f;
    Inputs(*car, std::sin(t * 2.0f * Mathf::PI), 0, 1, 1);
    Steps(1);
    for (std::string_view hand : {HumanBones::HandL, HumanBones::HandR})
      worst = std::max(worst, DistanceToRim(seat, Palm(seat.Driver, hand)));
    leftest = std::min(leftest, seat.WheelVisual->CurrentRotation());
    rightest = std::max(rightest, seat.WheelVisual->CurrentRotation());
    const float y = car->GetTransform().InverseTransformPoint(Palm(seat.Driver, HumanBones::HandL)).y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_LT(worst, 0.02f);
  EXPECT_LT(leftest, -95.0f);
  EXPECT_GT(rightest, 95.0f);
  EXPECT_GT(highest - lowest, 0.15f);  // the left hand really went round with the rim
}

// A rig of its own with the usual names: each side's clavicle, upper arm, forearm and hand, fingers on
// the hands, and a steering wheel elsewhere in the vehicle.
class DriverRig : public ::testing::Test {
 protected:
  Scene scene;
  GameObject* vehicle = scene.CreateGameObject("Van");
  GameObject* wheel = Add("steering_wheel", vehicle);
  GameObject* body = Add("Body", vehicle);

  // Each bone a quarter metre below and a tenth in front of its parent, the hands bent forward, the
  // wheel between them.
  GameObject* Add(const char* name, GameObject* parent, Vector3 at = {0.0f, -0.25f, 0.1f}) {
    GameObject* go = scene.CreateGameObject(name, &parent->GetTransform());
    go->GetTransform().SetLocalPosition(at);
    return go;
  }
  void SetUp() override { wheel->GetTransform().SetLocalPosition({0.0f, -1.05f, 0.65f}); }
  void Arm(char side) {
    auto named = [side](const char* bone) { return std::string(bone) + "_" + side; };
    GameObject* clavicle = Add(named("clavicle").c_str(), body, {side == 'l' ? -0.2f : 0.2f, -0.25f, 0.1f});
    GameObject* forearm = Add(named("forearm").c_str(), Add(named("upperarm").c_str(), clavicle));
    GameObject* hand = Add(named("hand").c_str(), forearm, {0.0f, -0.05f, 0.25f});
    Add(("index_01_" + std::string(1, side)).c_str(), hand);
  }
  static std::string NameOf(const Ref<Transform>& t) { return t ? t->GetGameObject().Name() : "(none)"; }
};

TEST_F(DriverRig, FindsHandForearmAndClavicleButNoFingerAndHoldsTheWheel) {
  Arm('l');
  Arm('r');
  auto* visual = wheel->AddComponent<SteeringWheelVisual>();
  auto* arms = body->AddComponent<DriveyTootToot>();
  EXPECT_FALSE(arms->hasInit);  // measured in the frame after the figure shows
  const Quaternion restShoulders[] = {body->GetTransform().GetChild(0)->Rotation(),
                                      body->GetTransform().GetChild(1)->Rotation()};
  scene.Frame(0.02f);
  ASSERT_TRUE(arms->hasInit);
  ASSERT_EQ(arms->bodyParts.size(), 2u);
  struct Expected {
    const char* name;
    float sign;
    const char* hand;
    const char* elbow;
    const char* shoulder;
  };
  const Expected expected[] = {{"left arm", -1.0f, "hand_l", "forearm_l", "clavicle_l"},
                               {"right arm", 1.0f, "hand_r", "forearm_r", "clavicle_r"}};
  for (int i = 0; i < 2; ++i) {
    const DriveyBodyPart& arm = arms->bodyParts[i];
    EXPECT_EQ(arm.name, expected[i].name);
    EXPECT_EQ(arm.lateralOffsetSign, expected[i].sign);
    EXPECT_EQ(NameOf(arm.hand), expected[i].hand);
    EXPECT_EQ(NameOf(arm.elbow), expected[i].elbow);  // met before the upper arm, which says "arm" too
    EXPECT_EQ(NameOf(arm.shoulder), expected[i].shoulder);
    EXPECT_EQ(NameOf(arm.followTarget), "steering_wheel");
    ASSERT_TRUE(arm.grip);
    EXPECT_TRUE(arm.grip->IsChildOf(wheel->GetTransform()));
    EXPECT_NEAR(arm.maximumExtension_ElbowToHand, std::hypot(0.05f, 0.25f), 1e-5f);
  }
  EXPECT_FLOAT_EQ(visual->MaxWheelRotation(), DriveyTootToot::WheelLockDegrees);

  // At rest the shoulders keep their rest rotations exactly.
  scene.Frame(0.02f);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(arms->bodyParts[i].shoulder->Rotation(), restShoulders[i]) << arms->bodyParts[i].name;

  // The wheel turns: each hand goes round with it, on its own arm, and the shoulders lift or drop.
  wheel->GetTransform().SetLocalRotation(Quaternion::AngleAxis(-20.0f, Vector3::forward()));
  scene.Frame(0.02f);
  for (int i = 0; i < 2; ++i) {
    const DriveyBodyPart& arm = arms->bodyParts[i];
    EXPECT_LT(Vector3::Distance(arm.hand->Position(), arm.grip->Position()), 1e-3f) << arm.name;
    EXPECT_EQ(arm.hand->Parent(), arm.elbow.Get());
    EXPECT_FALSE(arm.shoulder->Rotation() == restShoulders[i]) << arm.name;
  }
}

TEST_F(DriverRig, AnArmWithoutBonesIsLeftAlone) {
  Arm('l');  // no right arm at all
  auto* arms = body->AddComponent<DriveyTootToot>();
  scene.Frame(0.02f);
  scene.Frame(0.02f);
  ASSERT_TRUE(arms->hasInit);
  EXPECT_TRUE(arms->bodyParts[0].IsComplete());
  EXPECT_FALSE(arms->bodyParts[1].IsComplete());
  EXPECT_FALSE(arms->bodyParts[1].grip);
  scene.Frame(0.02f);  // and the frames after go on
}

TEST_F(DriverRig, AnEndlessAncestryIsCutAfterAHundredLevels) {
  LogCapture log;
  GameObject* top = scene.CreateGameObject("Level0");
  GameObject* below = top;
  for (int level = 1; level <= DriveyTootToot::MaxAncestors + 1; ++level)
    below = scene.CreateGameObject("Level" + std::to_string(level), &below->GetTransform());
  below->AddComponent<DriveyTootToot>()->Initialise();
  EXPECT_EQ(log.Count("Preventing stack overflow, please fill in values yourself"), 1);

  LogCapture shorter;
  top->GetTransform().GetChild(0)->SetParent(nullptr);  // now exactly a hundred levels up
  body->AddComponent<DriveyTootToot>()->Initialise();
  EXPECT_FALSE(shorter.Contains("Preventing stack overflow"));
}

}  // namespace
}  // namespace sv::test
