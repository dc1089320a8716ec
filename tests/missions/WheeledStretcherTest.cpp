/*
 * Runs the wheeled stretcher in a live transport scene and checks which patient figure it shows,
 * where the bed sits before the player, how the rolling sound tracks the walk, and how a collision
 * jams the player. The stretcher cases start with the tool in hand, feed movement input for a
 * number of fixed steps and then read the result. A jam is shared state: the player holds the
 * block flag with the input and look recorded at that moment, while the detector holds whether it
 * is monitoring a contact, so releases are checked on both. The last tests cover the animators of
 * the figures themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestNames.h"
#include "TransportTestScene.h"
#include "missions/StretcherCollisionDetector.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/audio/AudioSourceComponent.h"

namespace sv::test {
namespace {

using Tool = FPSToolType;

struct StretcherInHand : TransportTestScene {
  StretcherInHand() {
    patient->GetGameObject().SetActive(false);  // out of the way of the stretcher
    SelectTool(Tool::STRETCHER);
    // The tool change is given two steps before a test reads the stretcher or its sound.
    Frames(2, Step);
  }
  StretcherCollisionDetector& Detector() const {
    // The lookup result is dereferenced at once, so the stretcher must have a detector on it or
    // below it, even after the tool has been put away.
    return *stretcher->GetGameObject().GetComponentInChildren<StretcherCollisionDetector>(true);
  }
  AudioSource& Rolling() const { return stretcher->trolleyAudio->Source(); }
  /// A wall across the way ahead, its near face `ahead` metres in front of the bed's far end.
  GameObject* Wall(const std::string& tag, float z) {
    GameObject* go = scene.CreateGameObject("Wall");
    go->SetTag(tag);
    go->SetLayer(Layers::NameToLayer("Buildings"));
    // The box is 1 m deep and centred half a metre beyond z, so z is the world position of its
    // near face. With z = 4 it is centred at 4.5 and fills 4 to 5, from the ground to 3 m high and
    // 6 m to either side.
    go->GetTransform().SetPosition({0.0f, 1.5f, z + 0.5f});
    go->AddComponent<BoxCollider>()->SetSize({12.0f, 3.0f, 1.0f});
    return go;
  }
  void Walk(int steps, float forward, float sideways = 0.0f) {
    // The input is set once and holds over all the steps and beyond, until the next Walk. That is
    // why Frames alone, after Walk(1, 0), means standing still.
    Player().SetInput({forward, sideways});
    Frames(steps, Step);
  }
};

TEST(WheeledStretcher, ShowsOnlyThePatientOfTheIndexAndEmptiesWhole) {
  TransportTestScene t;
  ASSERT_EQ(t.stretcher->_humans.size(), 2u);
  t.stretcher->ShowHumanById(1);
  for (const Ref<InjuredNPC>& human : t.stretcher->_humans) {
    EXPECT_EQ(human->GetGameObject().ActiveSelf(), human->injuredPersonIndex == 1);
    EXPECT_EQ(human->animator->GetBool("Laying"), human->injuredPersonIndex == 1);
  }
  EXPECT_TRUE(t.stretcher->isHumanActiveOnStretcher);
  t.stretcher->ShowHumanById(7);  // nobody of that index: the stretcher shows nobody
  for (const Ref<InjuredNPC>& human : t.stretcher->_humans) EXPECT_FALSE(human->GetGameObject().ActiveSelf());
  // Index 7 left the stretcher empty, so somebody is shown again to give HideHumans a figure to
  // hide.
  t.stretcher->ShowHumanById(0);
  t.stretcher->HideHumans();
  for (const Ref<InjuredNPC>& human : t.stretcher->_humans) EXPECT_FALSE(human->GetGameObject().ActiveSelf());
  EXPECT_FALSE(t.stretcher->isHumanActiveOnStretcher);
}

TEST(WheeledStretcher, ThePatientLiesOnTheBedAheadOfThePlayer) {
  StretcherInHand t;
  t.stretcher->ShowHumanById(0);
  t.Frames(2, t.Step);
  const Transform& eyes = t.Player().GetTransform();
  // Measured in the space of the player's eyes: z is the distance ahead, x the sideways offset and
  // y the height relative to the eyes.
  const Vector3 bed = eyes.InverseTransformPoint(t.stretcher->BedPosition());
  EXPECT_GT(bed.z, 0.8f);
  EXPECT_LT(bed.z, 2.5f);
  EXPECT_NEAR(bed.x, 0.0f, 0.05f);
  // On the bed, about hip height, head at the far end.
  const Skeleton* bones = t.stretcher->_humans[0]->GetGameObject().GetComponent<Skeleton>();
  ASSERT_NE(bones, nullptr);
  const Vector3 head = eyes.InverseTransformPoint(bones->Bone("Head")->Position());
  const Vector3 feet = eyes.InverseTransformPoint(bones->Bone("Foot_L")->Position());
  EXPECT_GT(head.z, bed.z);
  EXPECT_LT(feet.z, bed.z);
  EXPECT_NEAR(head.y, feet.y, 0.25f);  // lying flat
  // A bed below the eyes has a negative y, so adding the eye height turns it back into a height
  // above the ground.
  EXPECT_GT(bed.y + PlayerHandler::EyeHeight, 0.6f);
  EXPECT_LT(bed.y + PlayerHandler::EyeHeight, 1.4f);
}

TEST(WheeledStretcher, TheRollingSoundFollowsTheWalkingAndDiesAwayStandingStill) {
  StretcherInHand t;
  EXPECT_TRUE(t.Rolling().IsPlaying());
  EXPECT_TRUE(t.Rolling().Loop());
  // Forty steps give the smoothed volume time to settle at the strength of the input, here 0.6.
  t.Walk(40, 0.6f);
  EXPECT_NEAR(t.Rolling().Volume(), 0.6f, 0.01f);
  // The change from walking to standing happens in this step, ahead of the measured ones. From a
  // volume of 0.18, for instance, the next still frame must read 0.054.
  t.Walk(1, 0.0f);
  // Each still frame keeps 30 % of what is left.
  for (int frame = 0; frame < 4; ++frame) {
    const float before = t.Rolling().Volume();
    t.Frames(1, t.Step);
    EXPECT_NEAR(t.Rolling().Volume(), before * WheeledStretcher::VolumeSmoothing, 1e-5f);
  }
}

TEST(StretcherCollisionDetector, AWallAheadJamsThePlayerUntilTheyBackOff) {
  StretcherInHand t;
  t.Wall("Building", 4.0f);
  t.Walk(100, 1.0f);
  // Everything after this depends on a jam, so the test stops here if the hundred steps did not
  // bring one.
  ASSERT_TRUE(t.Player().BlockMovement);
  EXPECT_TRUE(t.Detector()._isMonitored);
  EXPECT_FLOAT_EQ(t.Player().VerticalInputOnBlock, 1.0f);
  EXPECT_FLOAT_EQ(t.Player().HorizontalInputOnBlock, 0.0f);
  const Vector3 held = t.Player().GetPosition();
  t.Walk(50, 1.0f);  // pushing on does not get through
  EXPECT_LT(std::fabs(t.Player().GetPosition().z - held.z), 0.02f);

  t.Walk(60, -1.0f);  // backing off frees the player, and the wall drops behind
  EXPECT_LT(t.Player().GetPosition().z, held.z - 0.5f);
  EXPECT_FALSE(t.Player().BlockMovement);
  EXPECT_FALSE(t.Detector()._isMonitored);
}

TEST(StretcherCollisionDetector, OnlyWhatTheStretcherCannotPassJamsIt) {
  // A fresh scene for each tag keeps a jam or a leftover wall from affecting the next one.
  for (const char* tag : {"Untagged", "Water", "Hospital"}) {
    StretcherInHand t;
    t.Wall(tag, 4.0f);
    t.Walk(100, 1.0f);
    EXPECT_FALSE(t.Player().BlockMovement) << tag;
  }
  for (const char* tag : {"Building", "Obstacle", "Player", "AI", "People"})
    EXPECT_TRUE(StretcherCollisionDetector::IsBlockingTag(tag)) << tag;
  // The tag Player blocks, as just checked, so this walk makes sure that the player holding the
  // stretcher does not jam it.
  StretcherInHand t;
  t.Walk(100, 1.0f);  // open road: the player's own body walks behind the stretcher all along
  EXPECT_FALSE(t.Player().BlockMovement);
}

TEST(StretcherCollisionDetector, PuttingTheStretcherDownMidJamLetsThePlayerGo) {
  StretcherInHand t;
  t.Wall("Obstacle", 4.0f);
  t.Walk(100, 1.0f);
  ASSERT_TRUE(t.Player().BlockMovement);
  // The wall is still in place and the player has not backed off, so the release can only come
  // from putting the tool away.
  t.SelectTool(Tool::NONE);
  t.Frames(1, t.Step);
  EXPECT_FALSE(t.Player().BlockMovement);
  EXPECT_FALSE(t.Detector()._isMonitored);
}

// What the jam records of the look: the last look, or nothing when it repeats the last jam's.
struct Look {
  const char* name;
  // Put into the player's blockedDrag beforehand, as if an earlier jam had left it there.
  Vector2 blockedBefore;
  Vector2 lastDrag;
  Vector2 recorded;
};

// GoogleTest finds this by its name and argument types and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const Look& c, std::ostream* os) { *os << c.name; }

class JamLook : public ::testing::TestWithParam<Look> {};

TEST_P(JamLook, RecordsTheLookAtTheMomentOfTheJam) {
  StretcherInHand t;
  // Forty metres away the wall is out of reach. The contact comes from the direct call below, so
  // its moment and the input at that moment are exact.
  GameObject* wall = t.Wall("Building", 40.0f);
  t.Player().blockedDrag = GetParam().blockedBefore;
  t.Player().lastDrag = GetParam().lastDrag;
  t.Player().SetInput({0.4f, -0.7f});
  t.Detector().OnTriggerEnter(*wall->GetComponent<BoxCollider>());
  EXPECT_TRUE(t.Player().BlockMovement);
  EXPECT_FLOAT_EQ(t.Player().VerticalInputOnBlock, 0.4f);
  EXPECT_FLOAT_EQ(t.Player().HorizontalInputOnBlock, -0.7f);
  EXPECT_EQ(t.Player().blockedDrag.x, GetParam().recorded.x);
  EXPECT_EQ(t.Player().blockedDrag.y, GetParam().recorded.y);
  // A second contact while one is monitored changes nothing.
  t.Player().lastDrag = {9.0f, 9.0f};
  t.Detector().OnTriggerEnter(*wall->GetComponent<BoxCollider>());
  EXPECT_EQ(t.Player().blockedDrag.x, GetParam().recorded.x);
}

// The last case differs by 1e-6, which a float near 2 can still hold apart, so the comparison of
// looks has to allow a small tolerance rather than ask for exact equality.
INSTANTIATE_TEST_SUITE_P(
    Looks, JamLook,
    ::testing::Values(Look{"FirstBumpTurningLeft", {0.0f, 0.0f}, {-2.0f, 0.5f}, {-2.0f, 0.5f}},
                      Look{"NewLookSinceTheLastBump", {-2.0f, 0.5f}, {3.0f, 0.0f}, {3.0f, 0.0f}},
                      Look{"SameLookAsTheLastBump", {-2.0f, 0.5f}, {-2.0f, 0.5f}, {0.0f, 0.0f}},
                      Look{"WithinRoundingOfTheLastBump", {-2.0f, 0.5f}, {-2.0f + 1e-6f, 0.5f}, {0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InjuredNPC, APatientWithoutPulseLiesStillAndStaysSoWhenThePulseReturns) {
  TransportTestScene t;
  Animator* figure = t.patient->animator.Get();
  ASSERT_NE(figure, nullptr);
  t.Frames(2, t.Step);
  EXPECT_TRUE(figure->Enabled());
  t.controller->forceNoHeartBeat = true;
  t.Frames(1, t.Step);
  EXPECT_FALSE(figure->Enabled());
  EXPECT_FALSE(t.patient->animatorActive);
  // The pulse returning must not switch the animator back on, and five frames give it the chance
  // to do so.
  t.controller->forceNoHeartBeat = false;
  t.Frames(5, t.Step);
  EXPECT_FALSE(figure->Enabled());
}

TEST(NPCHandler, FiguresSideBySideStartTheirAnimationAtDifferentPoints) {
  TransportTestScene t;
  InjuredNPC* second = PatientFigures::BuildLying(t.scene, GamePeople(), nullptr, 1);
  t.Frames(1, t.Step);
  EXPECT_NE(t.patient->Offset(), second->Offset());
  EXPECT_GE(second->Offset(), 0.0f);
  EXPECT_LE(second->Offset(), 1.0f);
  // Different offsets alone would not prove anything visible; this checks that they reached the
  // animators.
  EXPECT_NE(t.patient->animator->NormalizedTime(), second->animator->NormalizedTime());
  const float drawn = second->Offset();
  second->GetGameObject().SetActive(false);
  second->GetGameObject().SetActive(true);  // drawn once, when first shown
  EXPECT_EQ(second->Offset(), drawn);
}

}  // namespace
}  // namespace sv::test
