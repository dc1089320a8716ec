/*
 * Checks that the shipped people content holds the looks, clips, controllers, states and
 * parameters that the game asks for by name. It also repeats the name search used for a driver's
 * arms on a built vehicle, so that renaming a bone shows up here. The last test makes sure that a
 * failed build leaves the scene empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "PeopleTestContent.h"
#include "people/HumanBones.h"
#include "platform/core/Scene.h"

namespace sv::test {
namespace {

TEST(PeopleContent, TheGamesLooksClipsAndControllersLoad) {
  const PeopleLibrary& people = GamePeople();
  for (std::string_view look : {PeopleNames::Paramedic, PeopleNames::Firefighter, PeopleNames::PatientLook})
    EXPECT_NE(people.FindLook(look), nullptr) << look;
  EXPECT_GE(people.Looks().size(), 6u);  // the three and some civilians
  struct Controller {
    std::string_view name, skeleton;
  };
  for (const Controller& c : {Controller{PeopleNames::PersonController, kHumanSkeletonName},
                              Controller{PeopleNames::PatientController, kHumanSkeletonName},
                              Controller{PeopleNames::DriverController, kHumanSkeletonName},
                              Controller{PeopleNames::ArmsController, kArmsSkeletonName}}) {
    const auto controller = people.Animations().FindController(c.name);
    ASSERT_NE(controller, nullptr) << c.name;
    EXPECT_EQ(controller->Skeleton, c.skeleton) << c.name;
  }
  const auto patient = people.Animations().FindController(PeopleNames::PatientController);
  // The lookups give an index, and a negative one means that the name is not there.
  EXPECT_GE(patient->FindState("Laying"), 0);
  EXPECT_GE(patient->FindParameter(PeopleNames::Laying), 0);
  EXPECT_GE(patient->FindParameter(PeopleNames::OnStretcher), 0);
  for (const char* clip : {"Idle", "Walk", "Laying", "Sitting", "OnStretcher", "ArmsIdle"})
    EXPECT_NE(people.Animations().FindClip(clip), nullptr) << clip;
  EXPECT_FLOAT_EQ(people.Animations().FindClip("Walk")->GroundSpeed, 7.0f);
}

// How the driver's arms find the arm bones: every object below the topmost ancestor, children before
// their parent, matched by lower-case words.
struct ArmFound {
  std::string hand, elbow, shoulder;
};

// Matches parts of words too, and the case must fit, so the caller passes a name already in lower
// case.
bool HasAny(const std::string& name, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

void Detect(Transform& t, ArmFound arms[2], std::string& wheel) {
  // Children go first, so the search meets the hand before the lower arm, and the lower arm before
  // the upper arm and clavicle. Since the first match keeps its place, this order decides the
  // result.
  for (int i = 0; i < t.ChildCount(); ++i) Detect(*t.GetChild(i), arms, wheel);
  std::string name = t.GetGameObject().Name();
  // The unsigned char matters: tolower is undefined for a negative char other than EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  // Finger and twist bones are left out because their names may also hold "hand" or "arm", and as
  // children they would be found first.
  if (!HasAny(name, {"finger", "index", "middle", "thumb", "pinkie", "pinky", "ring", "pointy", "twist"})) {
    // A name without a mark for the left counts as right: "hand_l" contains "_l" and goes to 0,
    // "hand_r" goes to 1.
    ArmFound& arm = arms[HasAny(name, {"left", "l_", "_l", " l "}) ? 0 : 1];
    if (HasAny(name, {"hand", "wrist"}) && arm.hand.empty()) {
      arm.hand = t.GetGameObject().Name();
    } else if (HasAny(name, {"forearm", "elbow", "arm"})) {
      // Any name with "arm" ends up in this branch. The lower arm arrives first and fills the
      // elbow; the upper arm then changes nothing, which leaves the shoulder to the clavicle.
      if (arm.elbow.empty()) arm.elbow = t.GetGameObject().Name();
    } else if (HasAny(name, {"clavicle", "upper_arm", "upperarm", "arm", "shoulder"}) && arm.shoulder.empty()) {
      arm.shoulder = t.GetGameObject().Name();
    }
  }
  // Kept outside the finger check, because "steeringwheel" contains "ring" and would be skipped
  // there.
  if (HasAny(name, {"steer"})) wheel = t.GetGameObject().Name();
}

TEST(PeopleContent, TheDriversArmsFindHandElbowAndShoulderByName) {
  Scene scene;
  GameObject* vehicle = scene.CreateGameObject("Ambulance");
  scene.CreateGameObject("SteeringWheel", &vehicle->GetTransform());
  GameObject* seat = scene.CreateGameObject("DriverSeat", &vehicle->GetTransform());
  const Figure driver = GamePeople().Build(scene, &seat->GetTransform(), "Driver", PeopleNames::Paramedic,
                                           PeopleNames::DriverController);
  ASSERT_NE(driver.Root, nullptr);
  ArmFound arms[2];
  std::string wheel;
  Detect(vehicle->GetTransform(), arms, wheel);
  EXPECT_EQ(arms[0].hand, HumanBones::HandL);
  EXPECT_EQ(arms[0].elbow, HumanBones::LowerArmL);
  EXPECT_EQ(arms[0].shoulder, HumanBones::ClavicleL);
  EXPECT_EQ(arms[1].hand, HumanBones::HandR);
  EXPECT_EQ(arms[1].elbow, HumanBones::LowerArmR);
  EXPECT_EQ(arms[1].shoulder, HumanBones::ClavicleR);
  EXPECT_EQ(wheel, "SteeringWheel");
}

TEST(PeopleContent, AnUnknownLookOrControllerBuildsNothing) {
  Scene scene;
  EXPECT_EQ(GamePeople().Build(scene, nullptr, "A", "Astronaut", PeopleNames::PersonController).Root, nullptr);
  EXPECT_EQ(GamePeople().Build(scene, nullptr, "B", PeopleNames::Paramedic, "Dance").Root, nullptr);
  // Both names must be found before anything stays in the scene: a half-built figure would be
  // counted here.
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

}  // namespace
}  // namespace sv::test
