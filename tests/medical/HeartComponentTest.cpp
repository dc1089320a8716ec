/*
 * Plays the heart game with taps timed by the size of the beating heart, and checks that three
 * good taps in a row win and that a bad one empties the charger. HeartGame holds the scene, starts
 * the game and counts wins. Its wait helpers step frames until the heart is large or small, and
 * its tap helpers then send pointer or key input and run the frames that deliver it. Each Case is
 * one such script with the outcome expected after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MedicalTestScene.h"
#include "medical/QTEClickable.h"
#include "platform/math/Color.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

// The scene is declared before the heart pointer because that pointer is looked up in it. The win
// handler captures this, so an instance has to stay where it was built.
struct HeartGame {
  MedicalTestScene t;
  HeartComponent* heart = t.Heart();
  int wins = 0;

  HeartGame() {
    t.manager->StartQTE("Heart");
    t.manager->QTEComplete.Add([this] { ++wins; });
  }
  bool Running() const { return heart->GetGameObject().ActiveSelf(); }
  /// Well inside the tap window of the next beat (or of this one).
  void WaitForPeak() {
    // Returns without running a frame if the heart is already large, so two calls in a row can
    // stop in the same beat. ASSERT_TRUE needs a function returning void, so a time-out is
    // reported here as a failure and not handed back as a bool.
    ASSERT_TRUE(t.FramesUntil([&] { return heart->size01 > 0.9f; }, 3.0f));
  }
  void WaitForTrough() {
    ASSERT_TRUE(t.FramesUntil([&] { return heart->size01 < 0.3f; }, 3.0f));
  }
  // Going through the trough first makes sure the peak belongs to a new beat. Repeated good taps
  // need this, or they would all land in one beat.
  void NextPeak() {
    WaitForTrough();
    WaitForPeak();
  }
  void PointerTap() {
    // The position is worked out at the moment of the tap. Press and release are both queued
    // before the single frame that follows.
    t.pointer.Tap(t.Px(*heart->heartObject));
    t.Frames(1);
  }
  void KeyTap() {
    // The press and the release each get a frame of their own, since the scripted keys hand over
    // one set of inputs per frame and then clear the down and up flags.
    t.keys->PressConfirm();
    t.Frames(1);
    t.keys->ReleaseConfirm();
    t.Frames(1);
  }
  std::string Charger() const { return heart->charger->SpriteName(); }
};

struct Case {
  const char* name;
  std::function<void(HeartGame&)> play;
  bool wins;
  // Compared only when the case does not win, so winning cases leave it empty.
  const char* charger;  // after the play, when it did not win
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HeartPlays : public ::testing::TestWithParam<Case> {};

TEST_P(HeartPlays, WinOnlyWithThreeGoodTapsInARow) {
  HeartGame g;
  GetParam().play(g);
  if (GetParam().wins) {
    EXPECT_EQ(g.wins, 1);
    EXPECT_FALSE(g.Running());
    // A win also has to free the manager, not just hide the panel.
    EXPECT_EQ(g.t.manager->ActiveQTE(), nullptr);
  } else {
    EXPECT_EQ(g.wins, 0);
    EXPECT_TRUE(g.Running());
    EXPECT_EQ(g.Charger(), GetParam().charger);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HeartPlays,
                         ::testing::Values(Case{"ThreePointerTapsAtThePeaks",
                                                [](HeartGame& g) {
                                                  for (int i = 0; i < 3; ++i) {
                                                    g.NextPeak();
                                                    g.PointerTap();
                                                  }
                                                },
                                                true, ""},
                                           Case{"ThreeConfirmKeyTapsAtThePeaks",
                                                [](HeartGame& g) {
                                                  for (int i = 0; i < 3; ++i) {
                                                    g.NextPeak();
                                                    g.KeyTap();
                                                  }
                                                },
                                                true, ""},
                                           Case{"TwoGoodTapsThenOneInTheTrough",
                                                [](HeartGame& g) {
                                                  for (int i = 0; i < 2; ++i) {
                                                    g.NextPeak();
                                                    g.PointerTap();
                                                  }
                                                  // Shows that the two good taps counted, so that the
                                                  // Charger0 expected at the end can only come from
                                                  // the miss emptying it.
                                                  ASSERT_EQ(g.Charger(), "Charger2");
                                                  g.WaitForTrough();
                                                  g.KeyTap();
                                                },
                                                false, "Charger0"},
                                           Case{"APressHeldOverThreeBeatsCountsOnItsRelease",
                                                [](HeartGame& g) {
                                                  g.WaitForPeak();
                                                  g.WaitForTrough();
                                                  // The press goes down in a trough and stays down
                                                  // through three peaks. Only the release, made at the
                                                  // third peak, is judged, so the charger ends at one
                                                  // and not at three or zero.
                                                  g.t.pointer.Down(g.t.Px(*g.heart->heartObject));
                                                  for (int i = 0; i < 3; ++i) g.NextPeak();
                                                  g.t.pointer.Up(g.t.Px(*g.heart->heartObject));
                                                  g.t.Frames(1);
                                                },
                                                false, "Charger1"},
                                           Case{"AConfirmKeyPressedAtAPeakAndReleasedInATrough",
                                                [](HeartGame& g) {
                                                  g.WaitForPeak();
                                                  // The reverse of the case above: pressed while the
                                                  // heart is large and let go while it is small. The
                                                  // press earns nothing, because the release decides.
                                                  g.t.keys->PressConfirm();
                                                  g.NextPeak();
                                                  g.WaitForTrough();
                                                  g.t.keys->ReleaseConfirm();
                                                  g.t.Frames(1);
                                                },
                                                false, "Charger0"},
                                           Case{"TapsInTheTroughs",
                                                [](HeartGame& g) {
                                                  // Four taps, one more than a win takes, each in a
                                                  // different beat because a peak is awaited before
                                                  // every trough.
                                                  for (int i = 0; i < 4; ++i) {
                                                    g.WaitForPeak();
                                                    g.WaitForTrough();
                                                    g.PointerTap();
                                                  }
                                                },
                                                false, "Charger0"}));

// Compares the same widgets in the trough and at the peak: the prompt, the hand, the tint and the
// scale must change with the window. The beep is checked just before the tap as well, so that the
// sound heard afterwards is known to come from the tap.
TEST(HeartComponent, AGoodTapBeepsAndTheWindowInvitesTheTap) {
  HeartGame g;
  g.WaitForTrough();
  EXPECT_FALSE(g.heart->clickSprite->GetGameObject().ActiveSelf());
  EXPECT_FALSE(g.heart->handPointer->GetGameObject().ActiveSelf());
  EXPECT_EQ(g.heart->heartObject->sprite->GetColor(), Color::white());
  // Kept from the trough, so the peak is compared with a measured scale and not a fixed number.
  const float troughScale = g.heart->heartObject->GetTransform().LocalScale().x;

  g.WaitForPeak();
  EXPECT_TRUE(g.heart->clickSprite->GetGameObject().ActiveSelf());
  EXPECT_TRUE(g.heart->handPointer->GetGameObject().ActiveSelf());
  EXPECT_NE(g.heart->heartObject->sprite->GetColor(), Color::white());
  EXPECT_GT(g.heart->heartObject->GetTransform().LocalScale().x, troughScale);
  EXPECT_FALSE(g.t.SoundPlaying(SoundManager::SoundList::NotificationBeep));
  g.PointerTap();
  EXPECT_TRUE(g.t.SoundPlaying(SoundManager::SoundList::NotificationBeep));
  EXPECT_EQ(g.Charger(), "Charger1");
}

// Failing closes the game with one tap already counted, and the next start has to clear both the
// score and the charger sprite instead of carrying them over.
TEST(HeartComponent, StartingAgainEmptiesTheIndicator) {
  HeartGame g;
  g.NextPeak();
  g.PointerTap();
  ASSERT_EQ(g.Charger(), "Charger1");
  g.t.manager->FailQTE();
  g.t.manager->StartQTE("Heart");
  EXPECT_EQ(g.heart->score, 0);
  EXPECT_EQ(g.Charger(), "Charger0");
}

}  // namespace
}  // namespace sv::test
