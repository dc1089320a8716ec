#include "TestNames.h"
// What the player vehicle's contacts report, through Bullet: a pedestrian fails the job, a crash with a
// patient aboard costs time once per contact, and a long scrape along a wall counts as one crash.

#include <string>

#include "VehicleGameFixture.h"
#include "platform/core/Layers.h"
#include "state/GameState.h"
#include "vehicles/CollisionDetector.h"

namespace sv::test {
namespace {

class CrashReport : public VehicleGame {
 protected:
  CollisionDetector* detector = nullptr;
  bool patientAboard = true;
  int damage = 0;

  void StartDriving(Vector3 position = {0.0f, 0.0f, 0.0f}) {
    Start();
    EnterDriving(position);
    detector = Active().Container->GetComponent<CollisionDetector>();
    ASSERT_NE(detector, nullptr) << "every player vehicle carries one";
    GameState::For(game.scene).PersonIsInAmbulance = patientAboard;
    vehicles->CrashedWithPatient.Add([this] { ++damage; });
  }
  /// A 60 kg box tagged `tag` dropped onto the roof.
  GameObject* DropOnRoof(const std::string& tag) {
    GameObject* box = game.scene.CreateGameObject("Dropped " + tag);
    box->SetTag(tag);
    box->GetTransform().SetPosition(Handler().GetTransform().Position() + Vector3{0.0f, 3.2f, 0.0f});
    box->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    box->AddComponent<Rigidbody>()->SetMass(60.0f);
    return box;
  }
  GameObject* Wall(Vector3 centre, Vector3 size, const std::string& tag) {
    GameObject* wall = game.scene.CreateGameObject("Wall");
    wall->SetTag(tag);
    wall->SetLayer(Layers::NameToLayer("Buildings"));
    wall->GetTransform().SetPosition(centre);
    wall->AddComponent<BoxCollider>()->SetSize(size);
    return wall;
  }
};

struct ContactCase {
  const char* tag;
  bool patientAboard;
  int damage;          // times the patient was charged
  bool missionFailed;  // the pedestrian dialog is up
};

class CrashReportByTag : public CrashReport, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(CrashReportByTag, ReportsWhatWasTouched) {
  const ContactCase c = GetParam();
  patientAboard = c.patientAboard;
  StartDriving();
  DropOnRoof(c.tag);
  Seconds(1.0f);
  EXPECT_EQ(damage, c.damage);
  EXPECT_EQ(game.dialog->ActiveSelf(), c.missionFailed);
  if (c.missionFailed) {
    EXPECT_EQ(game.title->Text(), "Mission Failed");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, CrashReportByTag,
    ::testing::Values(ContactCase{"AI", true, 1, false}, ContactCase{"Obstacle", true, 1, false},
                      ContactCase{"Building", true, 1, false}, ContactCase{"Untagged", true, 0, false},
                      ContactCase{"AI", false, 0, false}, ContactCase{"People", false, 0, true},
                      ContactCase{"People", true, 0, true}),
    [](const auto& i) {
      return sv::test::ParamName(i.param.tag, i.param.patientAboard ? "WithPatient" : "Empty");
    });

TEST_F(CrashReport, ScrapingAlongABuildingCostsTimeOnceUntilTheContactEnds) {
  StartDriving();
  // A long wall just right of the vehicle's side.
  Wall({1.6f, 1.5f, 100.0f}, {1.0f, 3.0f, 220.0f}, "Building");
  Drive(1.0f, 0.25f);  // forward, leaning into the wall
  int touchingFrames = 0;
  Seconds(5.0f, [&] { touchingFrames += !detector->IsArmed; });
  ASSERT_GT(Handler().GetTransform().Position().z, 30.0f);
  EXPECT_GT(touchingFrames, 200);
  EXPECT_EQ(damage, 1);

  Drive(1.0f, -0.4f);  // steer away from the wall
  Seconds(1.0f);
  ASSERT_TRUE(detector->IsArmed);
  Drive(1.0f, 0.5f);  // and back into it
  Seconds(3.0f);
  EXPECT_EQ(damage, 2);
}

}  // namespace
}  // namespace sv::test
