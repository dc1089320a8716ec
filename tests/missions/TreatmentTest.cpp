/*
 * Checks the treatment step of a job on a scene built in code, a fresh one for each case. Starting
 * the job makes HealPerson active; choosing a tool and running one frame updates the hint pointers
 * and readiness, and the use-tool event then starts the animation on the player. That animation
 * stops at its mini-game, goes on once the game is won, and hands over to LoadOntoStretcher when
 * it ends. The frame between choosing and using the tool is part of the order the tests keep. Two
 * tables vary the tool in hand and the kind of input, and the single tests cover waiting, losing
 * the job and jumping back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNames.h"
#include "TransportTestScene.h"
#include "missions/MissionNames.h"
#include "missions/Pointer.h"
#include "platform/anim/Animator.h"

namespace sv::test {
namespace {

using Tool = FPSToolType;

/// The job scene with hint pointers named as the interface names them.
struct TreatmentScene : TransportTestScene {
  // The base scene is complete by now, so the interface and the controller can be used. The names
  // must match those the treatment step asks for, such as "medkit" for MED_KIT.
  TreatmentScene() {
    for (const char* name : {"tools", "use", "medkit", "defibrillator", "syringe", "oxygen", "stretcher"}) {
      auto* pointer = scene.CreateGameObject(std::string("Pointer ") + name, &uiObject->GetTransform())
                          ->AddComponent<Pointer>();
      controller->_pointerObjects.push_back({name, pointer});
    }
    Frames(1, Step);
  }
  /// The one pointer showing, or "" when none or several are.
  std::string ShownPointer() const {
    std::string shown;
    for (const PointerObject& entry : controller->_pointerObjects)
      if (entry.Pointer->GetGameObject().ActiveSelf()) {
        // A second visible pointer gives the empty string, which no table row expects, so two
        // hints at once fail the test like a wrong one.
        if (!shown.empty()) return "";
        shown = entry.ObjName;
      }
    return shown;
  }
  // Its speed is how the tests see a pause: 0 while a mini-game is open, 1 otherwise.
  Animator& Arms() const { return *player.Arms.Animation; }
};

TEST(Treatment, EachToolHasItsPointerSoundAndBrief) {
  struct Row {
    Tool tool;
    const char* pointer;
    SoundManager::SoundList sound;
  };
  // OXYGEN shares the Syringe sound, so the sound alone does not identify the tool.
  for (const Row& row : {Row{Tool::MED_KIT, "medkit", SoundManager::SoundList::Bandage},
                         Row{Tool::DEFIBRILLATOR, "defibrillator", SoundManager::SoundList::Defibrillator},
                         Row{Tool::SYRINGE, "syringe", SoundManager::SoundList::Syringe},
                         Row{Tool::OXYGEN, "oxygen", SoundManager::SoundList::Syringe}}) {
    TreatmentScene t;
    t.Start(t.Job(row.tool));
    const HealPerson* step = t.Active<HealPerson>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->pointerName, row.pointer);
    EXPECT_EQ(step->sound, row.sound) << row.pointer;
    EXPECT_EQ(t.manager->MissionBrief(), std::string("Use the ") + row.pointer + ".");
  }
}

// What the pointers say before the treatment, and whether the use-tool button starts it.
struct Hand {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  bool panelOpen;
  Tool inHand;
  const char* pointer;
  // Expected for readiness before the button and for everything the button does, so a row cannot
  // ask for one without the other.
  bool starts;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Hand& c, std::ostream* os) { *os << c.name; }

class TreatmentHand : public ::testing::TestWithParam<Hand> {};

TEST_P(TreatmentHand, PointersLeadToTheNeededToolAndOnlyItStartsTheTreatment) {
  TreatmentScene t;
  t.Start(t.Job(Tool::DEFIBRILLATOR));
  t.SelectTool(GetParam().inHand);
  // Comes after SelectTool, which closes the panel; the other way round, no row would ever have it
  // open.
  if (GetParam().panelOpen) t.OpenToolsPanel();
  t.Frames(1, t.Step);
  EXPECT_EQ(t.ShownPointer(), GetParam().pointer);
  EXPECT_EQ(t.Active<HealPerson>()->readyToUse, GetParam().starts);

  // No frame runs after this, so the effects must be immediate. In particular, healed is already
  // true when the treatment starts, not when it ends.
  t.UseTool();
  EXPECT_EQ(t.Player().AnimatorEnabled(), GetParam().starts);
  EXPECT_EQ(t.Active<HealPerson>()->healed, GetParam().starts);
  EXPECT_EQ(t.Player().GetTransform().Parent() == &t.patient->GetTransform(), GetParam().starts);
}

// The job needs the defibrillator throughout. A wrong tool points to "tools" while the panel is
// closed and to the needed tool once it is open; with the right one in hand the hint is "use"
// either way.
INSTANTIATE_TEST_SUITE_P(
    Hands, TreatmentHand,
    ::testing::Values(Hand{"EmptyHandsPanelClosed", false, Tool::NONE, "tools", false},
                      Hand{"WrongToolPanelClosed", false, Tool::MED_KIT, "tools", false},
                      Hand{"StretcherPanelClosed", false, Tool::STRETCHER, "tools", false},
                      Hand{"WrongToolPanelOpen", true, Tool::SYRINGE, "defibrillator", false},
                      Hand{"RightToolInHand", false, Tool::DEFIBRILLATOR, "use", true},
                      Hand{"RightToolPanelOpen", true, Tool::DEFIBRILLATOR, "use", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A treatment played through: the animation pauses for each of its mini-games, which the player wins
// with one kind of input, resumes, and ends the step.
struct Play {
  Tool tool;
  // The names of the mini-game objects in the order they should start.
  std::vector<std::string> games;
  QTEAutoplay::Mode mode;
};

void PrintTo(const Play& p, std::ostream* os) { *os << ToolTypeName(p.tool); }

class TreatmentPlays : public ::testing::TestWithParam<Play> {};

TEST_P(TreatmentPlays, PausesForEachMiniGameAndMovesOnWhenTheAnimationEnds) {
  TreatmentScene t;
  t.Start(t.Job(GetParam().tool));
  t.SelectTool(GetParam().tool);
  t.Frames(1, t.Step);
  t.UseTool();
  ASSERT_TRUE(t.Player().AnimatorEnabled());
  EXPECT_TRUE(t.patient->animator->GetBool("Laying"));

  QTEAutoplay autoplay(GetParam().mode);
  std::vector<std::string> started;
  const QTEComponent* last = nullptr;
  int framesPlayingWhilePaused = 0;
  // The limit is 3000 frames of 0.02 s, or 60 seconds. A treatment that gets stuck leaves the loop
  // there and fails the check for the loading step.
  for (int frame = 0; frame < 3000 && t.Active<HealPerson>(); ++frame) {
    const QTEComponent* game = t.qte->ActiveQTE();
    // A game is noted when it differs from the one seen a frame earlier. As last becomes null
    // between games, the same panel opened again after a gap is noted twice.
    if (game && game != last) started.push_back(game->GetGameObject().Name());
    if (game && t.Arms().Speed() != 0.0f) ++framesPlayingWhilePaused;
    last = game;
    t.PlayMiniGame(autoplay);
  }
  EXPECT_EQ(started, GetParam().games);
  EXPECT_EQ(framesPlayingWhilePaused, 0);
  EXPECT_EQ(t.Arms().Speed(), 1.0f);
  EXPECT_FALSE(t.Player().AnimatorEnabled());
  EXPECT_NE(t.Active<LoadOntoStretcher>(), nullptr);
  EXPECT_FALSE(t.patient->animator->GetBool("Laying"));
}

INSTANTIATE_TEST_SUITE_P(
    ToolsAndInputs, TreatmentPlays,
    ::testing::Values(Play{Tool::MED_KIT, {"Sliding"}, QTEAutoplay::Mode::Keys},
                      Play{Tool::MED_KIT, {"Sliding"}, QTEAutoplay::Mode::Pointer},
                      Play{Tool::DEFIBRILLATOR, {"Heart"}, QTEAutoplay::Mode::Keys},
                      Play{Tool::DEFIBRILLATOR, {"Heart"}, QTEAutoplay::Mode::Pointer},
                      Play{Tool::SYRINGE, {"Sliding"}, QTEAutoplay::Mode::Keys},
                      Play{Tool::OXYGEN, {"Breathe"}, QTEAutoplay::Mode::Keys},
                      Play{Tool::OXYGEN, {"Breathe"}, QTEAutoplay::Mode::Pointer}),
    [](const auto& info) {
      // The input kind is part of the name because a tool can have two rows, and names within a
      // suite must differ.
      return ParamName(ToolTypeName(info.param.tool), info.param.mode == QTEAutoplay::Mode::Keys ? "keys" : "pointer");
    });

TEST(Treatment, AMiniGameLeftAloneKeepsTheAnimationWaiting) {
  TreatmentScene t;
  t.Start(t.Job(Tool::DEFIBRILLATOR));
  t.SelectTool(Tool::DEFIBRILLATOR);
  t.Frames(1, t.Step);
  t.UseTool();
  t.Frames(100, t.Step);
  ASSERT_NE(t.qte->ActiveQTE(), nullptr);
  // Compared exactly later on: an animation at speed 0 adds nothing to its time, so even a tiny
  // drift would mean it is still running.
  const float frozenAt = t.Arms().NormalizedTime();
  t.Frames(500, t.Step);  // ten seconds without a tap
  EXPECT_EQ(t.Arms().NormalizedTime(), frozenAt);
  EXPECT_TRUE(t.Player().AnimatorEnabled());
  EXPECT_NE(t.Active<HealPerson>(), nullptr);
}

TEST(Treatment, AJobLostMidTreatmentLetsThePatientGoAndLeavesNothingListening) {
  TreatmentScene t;
  t.Start(t.Job(Tool::MED_KIT));
  t.SelectTool(Tool::MED_KIT);
  t.Frames(1, t.Step);
  t.UseTool();
  t.Frames(100, t.Step);
  ASSERT_NE(t.qte->ActiveQTE(), nullptr);  // paused for the bandage
  // The player hangs under the patient during the treatment, so letting go must keep the place in
  // the world, not the local offset.
  const Vector3 standing = t.Player().GetPosition();

  t.controller->Lose(false);
  EXPECT_FALSE(t.Player().AnimatorEnabled());
  EXPECT_EQ(t.Arms().Speed(), 1.0f);
  EXPECT_EQ(t.Player().GetTransform().Parent(), nullptr);
  EXPECT_LT(Vector3::Distance(t.Player().GetPosition(), standing), 1e-4f);
  // The step has to take its listener off when the job is lost, or the button would still reach a
  // step that is over.
  EXPECT_EQ(t.manager->OnToolUsed.Count(), 0u);
  // The bandage game went with the job: its panel is down and winning nothing resumes anything.
  EXPECT_EQ(t.qte->ActiveQTE(), nullptr);
  EXPECT_EQ(t.qte->QTEComplete.Count(), 0u);
}

TEST(Treatment, AJumpBackAfterTheTreatmentPassesStraightOn) {
  TreatmentScene t;
  t.Start(t.Job(Tool::SYRINGE));
  const int heal = t.manager->activeComponentIndex;
  // Set by hand, so that entering the step again is tested without playing the animation.
  t.Active<HealPerson>()->healed = true;  // as after the treatment
  t.manager->MoveToComponent(true, heal);
  EXPECT_NE(t.Active<LoadOntoStretcher>(), nullptr);
  // A count of two would mean the treatment step had added its listener again before passing on.
  EXPECT_EQ(t.manager->OnToolUsed.Count(), 1u);  // the loading step's own
}

}  // namespace
}  // namespace sv::test
