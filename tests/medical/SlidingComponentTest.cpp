/*
 * Plays the sliding mini-game with a simulated pointer or arrow key and checks when it counts as
 * won. SlidingGame starts the game in a test scene, counts completion events and offers the input
 * gestures; a gesture sets the input, then runs frames so that the game can react to it.
 * SlidingPlays runs one scripted Case on a fresh game, then compares the win count and the game's
 * active state with the expected result. The last test looks at the handle's position and colour,
 * the sound and a restart.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MedicalTestScene.h"
#include "medical/QTEDraggable.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

struct SlidingGame {
  MedicalTestScene t;
  SlidingComponent* game = t.Sliding();
  int wins = 0;
  Vector2 grab;

  SlidingGame() {
    t.manager->StartQTE("Sliding");
    // The callback captures this, so a SlidingGame must not be copied or moved once built; the
    // tests keep it as a local and hand it on by reference.
    t.manager->QTEComplete.Add([this] { ++wins; });
    t.Frames(1);
  }
  bool Running() const { return game->GetGameObject().ActiveSelf(); }
  /// Presses the handle and drags it to `fraction` of the track (one UI unit per pixel here).
  void DragTo(float fraction) {
    grab = t.Px(*game->draggable);
    t.pointer.Down(grab);
    t.Frames(1);
    // The target is measured from the point of the press, so `fraction` is a share of the whole
    // track only if the handle starts at the origin.
    t.pointer.Move(grab + Vector2(fraction * game->magnitude, 0.0f));
    t.Frames(1);
  }
  void Release() {
    t.pointer.Up(t.Px(*game->draggable));
    t.Frames(1);
  }
  /// Holds the arrow towards the end for `seconds`.
  void PushKey(float seconds) {
    // The key stays down after this call until LetGoKey clears it; the held-key case depends on
    // that.
    t.keys->next.Move = {1.0f, 0.0f};
    t.Frames(static_cast<int>(seconds / MedicalTestScene::Dt));
  }
  void LetGoKey() {
    t.keys->next.Move = {};
    t.Frames(1);
  }
};

struct Case {
  const char* name;
  // A failed ASSERT in here leaves only this function, so the checks in the test body still run.
  std::function<void(SlidingGame&)> play;
  bool wins;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SlidingPlays : public ::testing::TestWithParam<Case> {};

TEST_P(SlidingPlays, WinsOnlyWhenLetGoPastTheLine) {
  SlidingGame g;
  GetParam().play(g);
  // The count is compared exactly, so a win reported twice fails as well.
  EXPECT_EQ(g.wins, GetParam().wins ? 1 : 0);
  EXPECT_EQ(g.Running(), !GetParam().wins);
  // The spring-back needs a release, so the cases that end with the handle or the key still held
  // skip this check.
  if (!GetParam().wins && !g.game->draggable->dragging && g.t.keys->next.Move == Vector2()) {
    // Let go short of the line: the handle springs back to the start.
    g.t.Frames(60);
    EXPECT_LT(g.game->PropProgress(), 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, SlidingPlays,
                         ::testing::Values(Case{"PointerLetGoAt90Percent",
                                                [](SlidingGame& g) {
                                                  // This case and the next bracket the line: letting
                                                  // go at 0.9 wins, at 0.8 it does not.
                                                  g.DragTo(0.9f);
                                                  ASSERT_NEAR(g.game->PropProgress(), 0.9f, 0.01f);
                                                  g.Release();
                                                },
                                                true},
                                           Case{"PointerLetGoAt80Percent",
                                                [](SlidingGame& g) {
                                                  g.DragTo(0.8f);
                                                  g.Release();
                                                },
                                                false},
                                           Case{"PointerHeldAtTheEnd",
                                                [](SlidingGame& g) {
                                                  // Pulls 20% beyond the track's end; progress must
                                                  // stop at exactly 1, and 150 frames of holding there
                                                  // must not win.
                                                  g.DragTo(1.2f);
                                                  ASSERT_FLOAT_EQ(g.game->PropProgress(), 1.0f);
                                                  g.t.Frames(150);
                                                },
                                                false},
                                           Case{"KeyPushedToTheEndThenLetGo",
                                                [](SlidingGame& g) {
                                                  g.PushKey(1.0f);
                                                  g.LetGoKey();
                                                },
                                                true},
                                           Case{"KeyPushedHalfWayThenLetGo",
                                                [](SlidingGame& g) {
                                                  g.PushKey(0.3f);
                                                  // Confirms that 0.3 seconds of pushing stops short
                                                  // of the line, which the expected loss rests on.
                                                  ASSERT_LT(g.game->PropProgress(), 0.85f);
                                                  g.LetGoKey();
                                                },
                                                false},
                                           Case{"KeyHeldAtTheEnd", [](SlidingGame& g) { g.PushKey(3.0f); },
                                                false}));

TEST(SlidingComponent, TheHandleFollowsAndLightsUpPastTheLine) {
  SlidingGame g;
  g.DragTo(0.5f);
  const float atHalf = g.game->draggable->GetTransform().LocalPosition().x;
  EXPECT_FLOAT_EQ(atHalf, g.game->origin->LocalPosition().x + 0.5f * g.game->magnitude);
  EXPECT_EQ(g.game->draggable->sprite->GetColor(), Color::white());
  // Counted from the first press in `grab`, not from the half-way point, so the handle ends at
  // 0.95 of the track rather than 1.45.
  g.t.pointer.Move(g.grab + Vector2(0.95f * g.game->magnitude, 0.0f));
  g.t.Frames(1);
  EXPECT_NE(g.game->draggable->sprite->GetColor(), Color::white());
  g.Release();
  EXPECT_TRUE(g.t.SoundPlaying(SoundManager::SoundList::AudioFeedback));
  // A new run starts from the beginning of the track.
  g.t.manager->StartQTE("Sliding");
  EXPECT_FLOAT_EQ(g.game->progress, 0.0f);
}

}  // namespace
}  // namespace sv::test
