/*
 * Follows toasts through fade-in, display, fade-out and queue by stepping frames of a known length
 * and reading the panel's opacity and the label's text. A toast's given time includes its fade-in,
 * and the fade-out comes on top, so 5 s with a 1 s fade lasts 6 s. When one ends, the next in the
 * queue starts in the same frame. Time counts only while the in-game screen is in front and the
 * game is not paused, so the fixture brings that screen up first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTestScene.h"
#include "platform/core/Time.h"
#include "screens/IngameMessageManager.h"

namespace sv::test {
namespace {

// 1/8 s frames keep every time exact in binary.
constexpr float Dt = 0.125f;
// Adding a half before the cast rounds to the nearest whole frame: 3.875 s is 31 frames.
int FramesFor(float seconds) { return static_cast<int>(seconds / Dt + 0.5f); }

class ToastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Activate();
    game.Frames(1);
    ScreenManager::Instance->SetScreen(ScreenType::Ingame, true);
  }
  // Lists the waiting texts in order; the toast on show is not among them.
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    for (const auto& q : toasts().QueuedMessages()) out.push_back(q.Message);
    return out;
  }
  IngameMessageManager& toasts() const { return *IngameMessageManager::Instance; }
  float Alpha() const { return game.toastPanel->Alpha(); }
  const std::string& Text() const { return game.toastLabel->Text(); }

  GameTestScene game{false};
};

TEST_F(ToastTest, StartsHiddenAndEmpty) {
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(toasts().IsShowingMessage());
}

TEST_F(ToastTest, AUsualToastFadesInForOneSecondShowsUntilFiveAndIsGoneAtSix) {
  toasts().ShowMessage("Hello", 5.0f, 1.0f, false);
  EXPECT_EQ(Text(), "Hello");
  game.Frames(FramesFor(0.5f));
  EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
  game.Frames(FramesFor(0.5f));
  EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
  game.Frames(FramesFor(3.875f));  // 4.875 s in
  EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
  EXPECT_TRUE(toasts().IsShowingMessage());
  // The frames so far add up to 39 + 5 = 44, or 5.5 s. The toast still counts as showing while it
  // fades out.
  game.Frames(FramesFor(0.625f));  // 5.5 s: halfway out
  EXPECT_GT(Alpha(), 0.3f);
  EXPECT_LT(Alpha(), 0.7f);
  EXPECT_TRUE(toasts().IsShowingMessage());
  game.Frames(FramesFor(0.5f));  // 6 s
  EXPECT_NEAR(Alpha(), 0.0f, 1e-4f);
  EXPECT_FALSE(toasts().IsShowingMessage());
}

// Total times are 6 s for A, 2.5 s for B, 1.25 s for C, 6 s for D and 1.5 s for the second A.
// Stopping one frame short of each of the first two changes pins them to the exact frame.
TEST_F(ToastTest, QueuedToastsFollowInOrderWithTheirOwnTimesWithoutQueuedDuplicates) {
  toasts().ShowMessage("A", 5.0f, 1.0f, false);
  toasts().ShowMessage("B", 2.0f, 0.5f, false);
  toasts().ShowMessage("C", 1.0f, 0.25f, false);
  toasts().ShowMessage("D", 5.0f, 1.0f, false);
  toasts().ShowMessage("C", 9.0f, 9.0f, false);  // same text as a queued one: dropped
  toasts().ShowMessage("A", 1.0f, 0.5f, false);  // same as the one showing: queued
  EXPECT_EQ(Queued(), (std::vector<std::string>{"B", "C", "D", "A"}));
  EXPECT_EQ(Text(), "A");

  game.Frames(FramesFor(6.0f) - 1);
  EXPECT_EQ(Text(), "A");
  game.Frames(1);
  EXPECT_EQ(Text(), "B");
  EXPECT_EQ(Queued(), (std::vector<std::string>{"C", "D", "A"}));
  game.Frames(FramesFor(2.5f) - 1);
  EXPECT_EQ(Text(), "B");
  game.Frames(1);
  EXPECT_EQ(Text(), "C");
  game.Frames(FramesFor(1.25f));  // C's times are the first ones it was sent with
  EXPECT_EQ(Text(), "D");
  game.Frames(FramesFor(6.0f));
  EXPECT_EQ(Text(), "A");
  EXPECT_TRUE(Queued().empty());
  game.Frames(FramesFor(1.5f));
  EXPECT_FALSE(toasts().IsShowingMessage());
}

// The forced toast takes the place of A for good: once its 1 + 0.25 s are over, B follows and A
// does not return.
TEST_F(ToastTest, AForcedToastReplacesTheShowingOneAndLeavesTheQueue) {
  toasts().ShowMessage("A", 5.0f, 1.0f, false);
  toasts().ShowMessage("B", 5.0f, 1.0f, false);
  game.Frames(FramesFor(2.0f));
  ASSERT_NEAR(Alpha(), 1.0f, 1e-4f);
  toasts().ShowMessage("Forced", 1.0f, 0.25f, true);
  EXPECT_EQ(Text(), "Forced");
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);  // the fade-in starts over
  EXPECT_EQ(Queued(), (std::vector<std::string>{"B"}));
  game.Frames(FramesFor(1.25f));
  EXPECT_EQ(Text(), "B");
}

TEST_F(ToastTest, AToastSentFromTheMenuWaitsForTheInGameScreenAndThenRunsItsFullTime) {
  ScreenManager::Instance->SetScreen(ScreenType::Menu, true);
  toasts().ShowMessage("Later", 5.0f, 1.0f, false);
  // Ten seconds are longer than the toast's whole 6 s life, so a timer running behind the menu
  // would have ended it here.
  game.Frames(FramesFor(10.0f));
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(toasts().IsShowingMessage());
  ScreenManager::Instance->SetScreen(ScreenType::Ingame, true);
  game.Frames(FramesFor(1.0f));
  EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
  game.Frames(FramesFor(5.0f) - 1);
  EXPECT_TRUE(toasts().IsShowingMessage());
  game.Frames(1);
  EXPECT_FALSE(toasts().IsShowingMessage());
}

TEST_F(ToastTest, APausedGameFreezesTheToast) {
  toasts().ShowMessage("Frozen", 5.0f, 1.0f, false);
  game.Frames(FramesFor(0.5f));
  // At scale 0 frames still run but game time stands still, so the toast stays halfway through its
  // fade-in. Back at scale 1, the remaining 5.5 s complete its 6 s.
  Time::SetTimeScale(0.0f);
  game.Frames(FramesFor(20.0f));
  EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
  EXPECT_TRUE(toasts().IsShowingMessage());
  Time::SetTimeScale(1.0f);
  game.Frames(FramesFor(5.5f));
  EXPECT_FALSE(toasts().IsShowingMessage());
}

}  // namespace
}  // namespace sv::test
