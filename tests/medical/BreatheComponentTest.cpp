/*
 * Plays the breathing game one frame at a time with scripted input and checks both ways it can go:
 * the match time adds up to a win while the handle stays on the target, and drains while it is
 * off. A Player sets the input, then one scene frame lets the game read it, so the play call has
 * to come before the frame in each loop. The parameterised test checks the result and its timing,
 * and the last test looks at the handle's colour and the exact rate of the drain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "MedicalTestScene.h"
#include "medical/QTEDraggable.h"
#include "platform/core/Time.h"
#include "platform/math/Color.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

// Each frame's input, given the game as it stands.
using Player = std::function<void(MedicalTestScene&, BreatheComponent&)>;

// Keeps the mouse on the moving target: pressed on the handle, then moved to the target's place.
Player FollowWithPointer() {
  // The captured flag and height live inside the returned lambda, so each call to this function
  // gives a player that starts unpressed. The height is kept from the press, and later moves
  // change only x.
  return [pressed = false, y = 0.0f](MedicalTestScene& t, BreatheComponent& game) mutable {
    if (!pressed) {
      const Vector2 at = t.Px(*game.draggable);
      y = at.y;
      t.pointer.Down(at);
      pressed = true;
      return;
    }
    t.pointer.Move({t.Px(*game.targetObject).x, y});
  };
}

// Steers with the arrow keys towards the target.
void FollowWithKeys(MedicalTestScene& t, BreatheComponent& game) {
  // Positive when the target lies ahead of the handle. A gap of 0.1 steers with 1, a gap of -0.1
  // with -1, and one of 0.02 falls in the dead band and gives 0, so the handle does not jitter
  // around the target.
  const float gap = game.targetPosition - game.PropProgress();
  t.keys->next.Move = {std::fabs(gap) < 0.03f ? 0.0f : (gap > 0.0f ? 1.0f : -1.0f), 0.0f};
}

struct Case {
  const char* name;
  // A factory rather than a player, because a player may carry state and every test run needs a
  // fresh one.
  std::function<Player()> player;
  bool wins;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BreathePlays : public ::testing::TestWithParam<Case> {};

TEST_P(BreathePlays, WinsAfterTwoPiSecondsOnTarget) {
  MedicalTestScene t;
  BreatheComponent* game = t.Breathe();
  t.manager->StartQTE("Breathe");
  // Negative means not won yet, which both ends the frame loop and decides the checks after it.
  double wonAt = -1.0;
  t.manager->QTEComplete.Add([&] { wonAt = Time::TimeSinceLevelLoad(); });
  const double start = Time::TimeSinceLevelLoad();
  Player play = GetParam().player();
  // Long enough that a game which never took time off for drifting would win.
  for (int frame = 0; frame < 2000 && wonAt < 0.0; ++frame) {
    play(t, *game);
    t.Frames(1);
  }
  if (GetParam().wins) {
    ASSERT_GE(wonAt, 0.0);
    EXPECT_GT(wonAt - start, BreatheComponent::WinSeconds);
    EXPECT_LT(wonAt - start, 7.0);
    EXPECT_FALSE(game->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(game->progress, 0.0f);
    EXPECT_TRUE(t.SoundPlaying(SoundManager::SoundList::AudioFeedback));
  } else {
    EXPECT_LT(wonAt, 0.0);
    EXPECT_TRUE(game->GetGameObject().ActiveSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BreathePlays,
    ::testing::Values(Case{"PointerFollowsTheTarget", FollowWithPointer, true},
                      Case{"ArrowKeysFollowTheTarget", [] { return Player(FollowWithKeys); }, true},
                      Case{"NoInput", [] { return Player([](MedicalTestScene&, BreatheComponent&) {}); },
                           false},
                      Case{"KeyHeldAtTheFarEnd",
                           [] {
                             return Player([](MedicalTestScene& t, BreatheComponent&) {
                               t.keys->next.Move = {1, 0};
                             });
                           },
                           false}));

TEST(BreatheComponent, OnTargetTheHandleLightsUpAndDriftingOffTakesTimeAway) {
  MedicalTestScene t;
  BreatheComponent* game = t.Breathe();
  t.manager->StartQTE("Breathe");
  Player follow = FollowWithPointer();
  for (int frame = 0; frame < 150; ++frame) {  // 3 s
    follow(t, *game);
    t.Frames(1);
  }
  EXPECT_EQ(game->draggable->sprite->GetColor(), Color::HSVToRGB(0.5f, 0.5f, 1.0f));
  const float matched = game->progress;
  EXPECT_GT(matched, 2.5f);
  // Let go and wait for the target to swing away: the handle stays put and the match drains.
  t.pointer.Up(t.Px(*game->draggable));
  // Taken after the release, as the reference for the gap and for the final check that nothing
  // moves the handle any more.
  const float handle = game->PropProgress();
  ASSERT_TRUE(t.FramesUntil([&] { return std::fabs(game->targetPosition - handle) >= 0.2f; }, 4.0f));
  const float before = game->progress;
  t.Frames(10);
  // The target may swing back within these 10 frames, and the match would then grow again. The
  // exact drain, 10 * 0.02 = 0.2 s and not below zero, is checked only if the gap is still wide.
  if (std::fabs(game->targetPosition - handle) >= 0.2f) {
    EXPECT_NEAR(game->progress, std::max(before - 10 * MedicalTestScene::Dt, 0.0f), 1e-4f);
    EXPECT_EQ(game->draggable->sprite->GetColor(), Color::white());
  }
  EXPECT_FLOAT_EQ(game->PropProgress(), handle);
}

}  // namespace
}  // namespace sv::test
