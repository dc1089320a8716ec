/*
 * Plays the "Break" minigame frame by frame with scheduled taps and checks when it is won. Taps
 * make the object grow while time shrinks it, so the pace of the taps decides, not their number.
 * The same kinds of schedule run through the pointer and through the confirm key. A last test
 * checks the sound, the shown scale and the lower limit of the size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MedicalTestScene.h"
#include "medical/QTEClickable.h"

namespace sv::test {
namespace {

enum class Via { Pointer, Keys };

struct Case {
  const char* name;
  Via via;
  std::vector<float> taps;  // seconds after the start at which a tap is released
  bool wins;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Failures then show the case's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BreakingPlays : public ::testing::TestWithParam<Case> {};

// The builder's object grows from 1 to 2: a difference of 1, as the rule's numbers assume.
TEST_P(BreakingPlays, WinsOnlyWhenTapsOutpaceTheShrink) {
  const Case& c = GetParam();
  MedicalTestScene t;
  BreakingComponent* game = t.Breaking();
  ASSERT_FLOAT_EQ(game->maxSize - game->startSize, 1.0f);
  t.manager->StartQTE("Break");
  int wins = 0;
  t.manager->QTEComplete.Add([&] { ++wins; });

  // Eight seconds run well past the last tap, at 5.14 s, so a late or second win would be counted
  // too.
  const int frames = static_cast<int>(8.0f / MedicalTestScene::Dt);
  size_t next = 0;
  for (int frame = 0; frame < frames; ++frame) {
    const float now = static_cast<float>(frame) * MedicalTestScene::Dt;
    // The small tolerance keeps a tap on its intended frame when the product rounds to just under
    // the tap's time.
    const bool release = next < c.taps.size() && now + 1e-4f >= c.taps[next];
    // Moves on before the key check below, which therefore looks at the coming tap. A key tap at 0
    // would be released without ever being pressed, so the key schedules start at 0.02.
    if (release) ++next;
    if (c.via == Via::Pointer && release) t.pointer.Tap(t.Px(*game->growingObject));
    if (c.via == Via::Keys) {
      // Keys go down a frame before they come up.
      if (next < c.taps.size() && now + MedicalTestScene::Dt + 1e-4f >= c.taps[next]) t.keys->PressConfirm();
      if (release) t.keys->ReleaseConfirm();
    }
    t.Frames(1);
  }
  EXPECT_EQ(wins, c.wins ? 1 : 0);
  // Winning switches the object off; otherwise it stays active.
  EXPECT_EQ(game->GetGameObject().ActiveSelf(), !c.wins);
}

// Three taps within 0.6 s win, yet nine taps 0.64 s apart do not, because the object shrinks too
// far between them.
INSTANTIATE_TEST_SUITE_P(
    Schedules, BreakingPlays,
    ::testing::Values(Case{"ThreePointerTapsIn0_6s", Via::Pointer, {0.0f, 0.3f, 0.6f}, true},
                      Case{"ThreeKeyTapsIn0_6s", Via::Keys, {0.02f, 0.3f, 0.6f}, true},
                      Case{"TwoQuickTaps", Via::Pointer, {0.0f, 0.1f}, false},
                      Case{"TwoQuickKeyTaps", Via::Keys, {0.02f, 0.1f}, false},
                      Case{"TapsEvery0_64s",
                           Via::Pointer,
                           {0.0f, 0.64f, 1.28f, 1.92f, 2.56f, 3.2f, 3.84f, 4.48f, 5.12f},
                           false},
                      Case{"KeyTapsEvery0_64s",
                           Via::Keys,
                           {0.02f, 0.66f, 1.3f, 1.94f, 2.58f, 3.22f, 3.86f, 4.5f, 5.14f},
                           false}));

TEST(BreakingComponent, EveryTapSoundsAndTheObjectShowsItsSize) {
  MedicalTestScene t;
  BreakingComponent* game = t.Breaking();
  t.manager->StartQTE("Break");
  t.Frames(1);
  EXPECT_FLOAT_EQ(game->growingObject->GetTransform().LocalScale().x, game->currentSize);
  // Silence before the tap shows that the sound checked afterwards comes from the tap.
  EXPECT_FALSE(t.SoundPlaying(SoundManager::SoundList::AudioFeedback));
  t.pointer.Tap(t.Px(*game->growingObject));
  t.Frames(1);
  EXPECT_TRUE(t.SoundPlaying(SoundManager::SoundList::AudioFeedback));
  EXPECT_GT(game->growingObject->GetTransform().LocalScale().x, 1.4f);
  // Left alone it shrinks back to its least size, and no further.
  t.Frames(200);
  // Exact equality shows that the shrinking stops at minSize instead of stepping past it.
  EXPECT_FLOAT_EQ(game->currentSize, game->minSize);
}

}  // namespace
}  // namespace sv::test
