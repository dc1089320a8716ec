/*
 * Plays the last steps of a job, from loading the patient onto the stretcher through the rear
 * doors to the hospital, and checks what each step changes and what a lost job puts back.
 * StretcherScene brings the job to the loading step, and Load then gives the player's input that
 * completes it. Later arrivals are imitated by setting `triggered` on a zone and running a frame,
 * in which the active step notices it and moves on. The steps hand the patient along through
 * shared state: the figures on the stretcher and in the ambulance, and the flags on the controller
 * and GameState.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TransportTestScene.h"
#include "missions/Pointer.h"
#include "platform/anim/Animator.h"

namespace sv::test {
namespace {

using Tool = FPSToolType;

/// Past the treatment: the job waits at the stretcher with the patient treated. With a fire, the job
/// lists one obstacle of 1.5 m at `fireSite`, far off until a test moves it.
struct StretcherScene : TransportTestScene {
  // The distances in the FireRadius cases are chosen around this value: 1.2 m lies inside it and
  // 1.6 m just outside.
  static constexpr float FireSize = 1.5f;
  // Can be created in an initialiser because the base class, and with it `scene`, is built before
  // this member.
  GameObject* fireSite = scene.CreateGameObject("FireSite");

  explicit StretcherScene(bool withFire = false) {
    for (const char* name : {"tools", "use", "stretcher"}) {
      auto* pointer = scene.CreateGameObject(std::string("Pointer ") + name, &uiObject->GetTransform())
                          ->AddComponent<Pointer>();
      // The names are the keys the loading step's hints go by, and PointerShown looks them up
      // again. They are registered before the job starts, so they are there when the step is
      // entered.
      controller->_pointerObjects.push_back({name, pointer});
    }
    // About 70 m from the origin, so the fire cannot end the job before a test brings it near.
    fireSite->GetTransform().SetPosition({50.0f, 0.0f, 50.0f});
    std::vector<StretcherObstacles::Obstacle> fires;
    if (withFire) {
      fires.emplace_back();
      fires.back().obstacle.Target = &fireSite->GetTransform();
      fires.back().size = FireSize;
    }
    Start(Job(Tool::MED_KIT, std::move(fires)));
    // The healing step must be the active one here. The frame that follows lets it see the flag
    // and hand over to LoadOntoStretcher.
    Active<HealPerson>()->healed = true;  // as after the treatment: the player's animation has ended
    Frames(1, Step);
  }
  // Reads the pointer's own active flag, not its parents'. A name that was not registered counts
  // as hidden.
  bool PointerShown(const char* name) const {
    for (const PointerObject& entry : controller->_pointerObjects)
      if (entry.ObjName == name) return entry.Pointer->GetGameObject().ActiveSelf();
    return false;
  }
  /// Loads the patient the way the player does: the stretcher from the panel, then use-tool.
  void Load() {
    // The frames between the inputs are needed: the step turns readyToUse on in the frame after
    // the stretcher is selected, and using the tool counts only then. No frame follows UseTool, so
    // callers see what that call did by itself.
    OpenToolsPanel();
    Frames(1, Step);
    SelectTool(Tool::STRETCHER);
    Frames(1, Step);
    UseTool();
  }
  // Finds the figure by patient index whether it is shown or hidden, skipping empty references;
  // null if the stretcher has none for that index.
  InjuredNPC* Carried(int index) const {
    for (const Ref<InjuredNPC>& human : stretcher->_humans)
      if (human && human->injuredPersonIndex == index) return human.Get();
    return nullptr;
  }
  /// The patient figures lying in the ambulance now.
  std::vector<InjuredNPC*> Aboard() const {
    return ambulance->stretcherPosition->GetGameObject().GetComponentsInChildren<InjuredNPC>();
  }
};

TEST(LoadOntoStretcher, PointsToTheToolsThenTheStretcherThenTheUseButton) {
  StretcherScene t;
  ASSERT_NE(t.Active<LoadOntoStretcher>(), nullptr);
  EXPECT_EQ(t.manager->MissionBrief(), "Load them onto the stretcher.");
  EXPECT_TRUE(t.PointerShown("tools"));
  // Using a tool other than the stretcher must neither finish the step nor hide the patient.
  t.UseTool();  // the med kit is still in hand
  EXPECT_NE(t.Active<LoadOntoStretcher>(), nullptr);
  EXPECT_TRUE(t.patient->GetGameObject().ActiveSelf());

  t.OpenToolsPanel();
  t.Frames(1, t.Step);
  EXPECT_TRUE(t.PointerShown("stretcher"));
  EXPECT_FALSE(t.PointerShown("tools"));
  t.SelectTool(Tool::STRETCHER);
  t.Frames(1, t.Step);
  EXPECT_TRUE(t.PointerShown("use"));
  EXPECT_TRUE(t.Active<LoadOntoStretcher>()->readyToUse);
}

TEST(LoadOntoStretcher, UsingTheStretcherSwapsTheFigureAtTheSceneForTheOneOnTheStretcher) {
  StretcherScene t;
  // A patient without pulse gets one back when loading starts (here started again).
  t.controller->forceNoHeartBeat = true;
  t.manager->MoveToComponent(true, t.manager->activeComponentIndex);
  EXPECT_FALSE(t.controller->forceNoHeartBeat);
  t.Player().GetTransform().SetParent(&t.patient->GetTransform(), true);  // as the treatment left it
  t.Load();

  EXPECT_FALSE(t.patient->GetGameObject().ActiveSelf());
  ASSERT_NE(t.Carried(0), nullptr);
  EXPECT_TRUE(t.Carried(0)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(t.Carried(0)->animator->GetBool("Laying"));
  // Only the figure with this patient's index is shown; the others on the stretcher stay hidden.
  EXPECT_FALSE(t.Carried(1)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(t.stretcher->isHumanActiveOnStretcher);
  // The player has to be let go, because the figure it was attached to is the one just hidden.
  EXPECT_EQ(t.Player().GetTransform().Parent(), nullptr);
  EXPECT_NEAR(t.Player().GetTransform().LocalEulerAngles().x, LoadOntoStretcher::LookDownDegrees, 1e-3f);
  EXPECT_TRUE(t.controller->_personIsOnStretcher);
  EXPECT_NE(t.Active<BackdoorDestination>(), nullptr);
  // The step must take its handler off again, or a later use of a tool would still reach a
  // finished step.
  EXPECT_EQ(t.manager->OnToolUsed.Count(), 0u);
}

TEST(BackdoorDestination, OpensTheRearDoorsAndWaitsForThePlayerThere) {
  StretcherScene t;
  t.Load();
  ASSERT_NE(t.Active<BackdoorDestination>(), nullptr);
  EXPECT_EQ(t.manager->MissionBrief(),
            "Bring the patient back to the ambulance.\n[c][333333]Ready to be transported to the hospital.");
  EXPECT_TRUE(t.ambulance->DoorOpen);
  // The zone is told to look for the player's body, since the patient is brought here on foot.
  EXPECT_EQ(t.rearDoors->searchBody.Get(), t.Player().SelfRigidbody.Get());
  EXPECT_TRUE(StretcherScene::MarkerShown(t.rearDoors));
  ASSERT_TRUE(t.manager->MissionTarget.has_value());
  EXPECT_LT(Vector3::Distance(*t.manager->MissionTarget, t.rearDoors->GetTransform().Position()), 1e-4f);
}

TEST(BackdoorDestination, AtTheDoorsThePatientGoesInsideAndThePlayerBackToTheWheel) {
  StretcherScene t;
  int loadedIntoAmbulance = 0;
  // The handler checks the stretcher at the moment of the event, which a check after the frame
  // could not do. The count below proves that it ran, and only once.
  t.stretcher->LoadedIntoAmbulance.Add([&] {
    EXPECT_FALSE(t.stretcher->isHumanActiveOnStretcher);  // emptied first, so the tool can be put down
    ++loadedIntoAmbulance;
  });
  t.Load();
  t.rearDoors->triggered = true;  // the player walked into the zone
  t.Frames(1, t.Step);

  EXPECT_EQ(loadedIntoAmbulance, 1);
  EXPECT_FALSE(t.Carried(0)->GetGameObject().ActiveSelf());
  EXPECT_FALSE(t.ambulance->DoorOpen);
  EXPECT_FALSE(StretcherScene::MarkerShown(t.rearDoors));
  const std::vector<InjuredNPC*> aboard = t.Aboard();
  ASSERT_EQ(aboard.size(), 1u);
  EXPECT_EQ(aboard[0]->injuredPersonIndex, 0);
  EXPECT_FALSE(t.controller->_personIsOnStretcher);
  EXPECT_TRUE(t.controller->PersonIsInAmbulance());
  EXPECT_TRUE(GameState::For(t.scene).PersonIsInAmbulance);  // crashes now cost the patient time
  ASSERT_NE(t.Active<HospitalDestination>(), nullptr);
  const auto& briefs = HospitalDestination::Briefs;
  // The step has several briefs, so the test accepts whichever it has picked.
  EXPECT_NE(std::find(briefs.begin(), briefs.end(), t.manager->MissionBrief()), briefs.end());
}

// The fire's distance from the middle of the stretcher's bed, across the ground.
struct Near {
  const char* name;
  float across;
  bool fails;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Near.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const Near& c, std::ostream* os) { *os << c.name; }

class FireRadius : public ::testing::TestWithParam<Near> {};

// The fire is moved only after loading, so that the walk to the doors is the step that meets it.
TEST_P(FireRadius, TheStretcherWithinAFiresRadiusFailsTheJobOnce) {
  StretcherScene t(true);
  int popups = 0;
  t.popups->MessageShown.Add([&] { ++popups; });
  t.Load();
  t.Frames(2, t.Step);
  // The fire burns on the ground beside the bed, which rides a metre above it.
  const Vector3 bed = t.stretcher->BedPosition();
  // Height must not count. With the bed a metre up, a fire 1.2 m across would be about 1.56 m away
  // in a straight line, outside the 1.5 m radius, and the "Inside" case would not fail the job.
  t.fireSite->GetTransform().SetPosition({bed.x + GetParam().across, 0.0f, bed.z});
  // The fire stays within reach for all 30 frames, so a step that reported it each frame would
  // show many popups instead of one.
  t.Frames(30, t.Step);

  EXPECT_EQ(t.controller->_failedCauseOfFire, GetParam().fails);
  EXPECT_EQ(popups, GetParam().fails ? 1 : 0);
  if (GetParam().fails) {
    EXPECT_EQ(t.popups->TitleLabel->Text(), "Mission Failed!");
    EXPECT_EQ(t.popups->BodyLabel->Text(), "Avoid collisions with fire.");
  }
  EXPECT_NE(t.Active<BackdoorDestination>(), nullptr);  // until the player answers the dialog
}

// The names become part of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(Distances, FireRadius,
                         ::testing::Values(Near{"Inside", 1.2f, true}, Near{"JustOutside", 1.6f, false},
                                           Near{"FarAway", 8.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackdoorDestination, AJobWithoutObstaclesHasNoneToAvoid) {
  StretcherScene t;
  t.Load();
  EXPECT_TRUE(t.Active<BackdoorDestination>()->obstacles.empty());
  t.Frames(50, t.Step);
  EXPECT_FALSE(t.controller->_failedCauseOfFire);
}

TEST(LoadOntoStretcher, AJumpBackAfterLoadingPassesStraightOnAndKeepsTheNextBrief) {
  StretcherScene t;
  t.Load();
  // Loading moved the job on by exactly one step, so the loading step is the one before the active
  // one. Entered again with the patient already on the stretcher, it must pass on without leaving
  // its own brief behind.
  const int load = t.manager->activeComponentIndex - 1;
  t.manager->MoveToComponent(true, load);
  EXPECT_NE(t.Active<BackdoorDestination>(), nullptr);
  EXPECT_EQ(t.manager->MissionBrief(),
            "Bring the patient back to the ambulance.\n[c][333333]Ready to be transported to the hospital.");
}

TEST(LoadOntoStretcher, AJobLostWhileLoadingLetsThePlayerGoAndPutsEverythingBack) {
  StretcherScene t;
  GameObject* returnButton = t.scene.CreateGameObject("ReturnToVehicle", &t.uiObject->GetTransform());
  // Objects in this list are hidden while the player is held in the scene; losing the job must
  // show them again.
  t.manager->interiorLocked.emplace_back(returnButton);
  returnButton->SetActive(false);
  t.Player().GetTransform().SetParent(&t.patient->GetTransform(), true);
  t.controller->Lose(false);
  EXPECT_EQ(t.Player().GetTransform().Parent(), nullptr);
  EXPECT_TRUE(returnButton->ActiveSelf());
  EXPECT_TRUE(t.patient->GetGameObject().ActiveSelf());
  EXPECT_EQ(t.manager->OnToolUsed.Count(), 0u);
}

// Two steps are undone here: the active one empties the stretcher and shuts the doors, and the
// finished loading step still has to bring back the figure at the scene.
TEST(BackdoorDestination, AJobLostOnTheWayToTheDoorsEmptiesTheStretcherAndClosesThem) {
  StretcherScene t;
  int stowed = 0;
  t.stretcher->StowedAway.Add([&] { ++stowed; });
  t.Load();
  t.controller->Lose(false);
  EXPECT_EQ(stowed, 1);
  EXPECT_FALSE(t.stretcher->isHumanActiveOnStretcher);
  EXPECT_FALSE(t.ambulance->DoorOpen);
  EXPECT_FALSE(StretcherScene::MarkerShown(t.rearDoors));
  EXPECT_FALSE(t.controller->_personIsOnStretcher);
  EXPECT_TRUE(t.patient->GetGameObject().ActiveSelf());  // the loading step's clean-up brings it back
}

TEST(HospitalDestination, ArrivingDeliversThePatientAndFinishesTheJob) {
  StretcherScene t;
  t.Load();
  t.rearDoors->triggered = true;
  t.Frames(1, t.Step);
  ASSERT_NE(t.Active<HospitalDestination>(), nullptr);
  EXPECT_EQ(t.hospital->searchBody.Get(), nullptr);  // the ambulance here is a bare body-less stand-in
  EXPECT_TRUE(StretcherScene::MarkerShown(t.hospital));
  // Taken before arrival, so the check below does not depend on the count the scene starts with.
  const int jobsBefore = t.controller->TotalJobsCompleted;
  t.Frames(1, t.Step);
  EXPECT_FALSE(t.controller->_canDamage);
  // One frame plus 2 s brings the run just past the 2 s mark at which damage is switched on.
  t.Seconds(2.0f);
  EXPECT_TRUE(t.controller->_canDamage);  // crashes cost time from 2 s into the run

  t.hospital->triggered = true;
  t.Frames(1, t.Step);
  EXPECT_FALSE(t.manager->InMission);
  EXPECT_EQ(t.manager->PeopleSaved, 1);
  EXPECT_EQ(t.controller->TotalJobsCompleted, jobsBefore + 1);
  EXPECT_FALSE(t.controller->PersonIsInAmbulance());
  EXPECT_FALSE(GameState::For(t.scene).PersonIsInAmbulance);
  EXPECT_FALSE(StretcherScene::MarkerShown(t.hospital));
  t.Frames(1, t.Step);  // removed at the end of the frame
  EXPECT_TRUE(t.Aboard().empty());
}

TEST(HospitalDestination, AJobLostOnTheWayTakesThePatientOutOfTheAmbulance) {
  StretcherScene t;
  t.Load();
  t.rearDoors->triggered = true;
  t.Frames(1, t.Step);
  // Makes sure a patient is aboard first; without that, an empty ambulance at the end would prove
  // nothing.
  ASSERT_EQ(t.Aboard().size(), 1u);
  t.controller->Lose(false);
  t.Frames(1, t.Step);
  EXPECT_TRUE(t.Aboard().empty());
  EXPECT_FALSE(t.controller->PersonIsInAmbulance());
  EXPECT_FALSE(StretcherScene::MarkerShown(t.hospital));
}

}  // namespace
}  // namespace sv::test
