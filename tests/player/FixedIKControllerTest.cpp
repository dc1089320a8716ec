// The general chain solver: a chain bends to reach toward its destination keeping its segment lengths,
// its first joint bends down no more than 20 degrees, and it is back at rest while disabled.

#include <gtest/gtest.h>

#include "OnFootScene.h"
#include "people/HumanBones.h"
#include "people/PeopleLibrary.h"
#include "people/PeopleTestContent.h"
#include "player/FixedIKController.h"

namespace sv::test {
namespace {

struct Chain {
  Scene scene;
  GameObject* shoulder = scene.CreateGameObject("Shoulder");
  GameObject* elbow = Joint("Elbow", shoulder);
  GameObject* wrist = Joint("Wrist", elbow);
  GameObject* target = scene.CreateGameObject("Target");
  FixedIKController* reach = nullptr;

  GameObject* Joint(const char* name, GameObject* parent) {
    GameObject* go = scene.CreateGameObject(name, &parent->GetTransform());
    go->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.3f});  // an arm held out ahead
    return go;
  }
  Chain() {
    target->GetTransform().SetPosition(wrist->GetTransform().Position());  // held where the wrist rests
    GameObject* holder = scene.CreateGameObject("Reach");
    holder->SetActive(false);
    reach = holder->AddComponent<FixedIKController>();
    reach->joints = {shoulder, elbow};
    reach->destination = target;
    holder->SetActive(true);
    scene.Frame(0.02f);
  }
  Vector3 At(GameObject* joint) const { return joint->GetTransform().Position(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }
};

TEST(FixedIKControllerTest, TheChainReachesItsDestinationKeepingItsLengths) {
  Chain c;
  EXPECT_EQ(c.reach->lengths, (std::vector<float>{0.3f, 0.3f}));
  c.target->GetTransform().SetPosition({0.2f, 0.15f, 0.45f});
  c.Frames(60);
  EXPECT_LT(Vector3::Distance(c.At(c.wrist), c.At(c.target)), 0.01f);
  EXPECT_NEAR(Vector3::Distance(c.At(c.shoulder), c.At(c.elbow)), 0.3f, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(c.At(c.elbow), c.At(c.wrist)), 0.3f, 1e-4f);
  EXPECT_LT(Vector3::Distance(c.At(c.shoulder), Vector3::zero()), 1e-5f);  // the root stays put
}

TEST(FixedIKControllerTest, TheFirstJointBendsDownNoMoreThanTwentyDegrees) {
  Chain c;
  c.target->GetTransform().SetPosition({0.0f, -0.45f, 0.2f});  // low: the shoulder would drop far down
  c.Frames(60);
  const float pitch = c.shoulder->GetTransform().LocalEulerAngles().x;
  EXPECT_NEAR(pitch > 180.0f ? pitch - 360.0f : pitch, FixedIKController::FirstJointMaxPitch, 0.01f);

  c.target->GetTransform().SetPosition({0.0f, 0.4f, 0.3f});  // up it may swing as far as it needs
  c.Frames(60);
  EXPECT_LT(Vector3::Distance(c.At(c.wrist), c.At(c.target)), 0.01f);
}

TEST(FixedIKControllerTest, DisabledTheChainIsBackAtRest) {
  Chain c;
  const Vector3 rest = c.At(c.wrist);
  c.target->GetTransform().SetPosition({0.25f, 0.2f, 0.4f});
  c.Frames(30);
  c.reach->SetEnabled(false);
  EXPECT_LT(Vector3::Distance(c.At(c.wrist), rest), 1e-5f);
}

TEST(FixedIKControllerTest, PushingTheStretcherTheHandsFollowItsBarAsTheViewTilts) {
  OnFootScene t(&GamePeople());
  GameObject* stretcher = t.player.Tools.Find("STRETCHER");
  ASSERT_EQ(stretcher, &t.Handler().Stretcher->GetGameObject());
  const Transform* grip = t.Handler().Stretcher->Find("GripR");
  const Transform* wrist = t.player.Arms.Bones->Bone(HumanBones::HandR);
  ASSERT_NE(grip, nullptr);
  EXPECT_LT(Vector3::Distance(wrist->Position(), grip->Position()), 1e-4f);  // on the bar as built

  stretcher->SetActive(true);
  const Vector3 level = t.player.Head->InverseTransformPoint(grip->Position());
  t.Eyes().SetEulerAngles({4.0f, 0.0f, 0.0f});  // a glance down lifts the trolley into view
  t.Stand(40);
  EXPECT_GT(Vector3::Distance(t.player.Head->InverseTransformPoint(grip->Position()), level), 0.1f);
  EXPECT_LT(Vector3::Distance(wrist->Position(), grip->Position()), 0.03f);
  stretcher->SetActive(false);  // put away: the arms hang as before
  EXPECT_GT(Vector3::Distance(wrist->Position(), grip->Position()), 0.1f);
}

}  // namespace
}  // namespace sv::test
