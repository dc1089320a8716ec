/*
 * Drives the touch tracker directly, without SDL, and checks the touches it lists frame by frame.
 * Down, Move and Up act on the current frame, and BeginFrame steps to the next, where finished
 * touches leave and held-back changes appear. Each touch shows one phase per frame, so the harder
 * tests put several reports into one frame and follow how they spread over later ones.
 */
#include <gtest/gtest.h>

#include "platform/input/TouchTracker.h"

namespace sv {
namespace {

using Source = TouchTracker::Source;

// One tracker runs through all the rows, so each row starts from the state the row before it left.
// Delta is measured from the previous frame: the lift at x 16 after 15 gives 1.
TEST(InputTouchTracker, OneFingerThroughItsPhases) {
  struct Frame {
    enum { None, Down, Move, Up } action;
    Vector2 at;
    int count;
    TouchPhase phase;
    Vector2 position, delta;
  };
  const Frame frames[] = {
      {Frame::Down, {10, 20}, 1, TouchPhase::Began, {10, 20}, {0, 0}},
      {Frame::None, {}, 1, TouchPhase::Stationary, {10, 20}, {0, 0}},
      {Frame::Move, {15, 18}, 1, TouchPhase::Moved, {15, 18}, {5, -2}},
      {Frame::None, {}, 1, TouchPhase::Stationary, {15, 18}, {0, 0}},
      {Frame::Move, {15, 18}, 1, TouchPhase::Stationary, {15, 18}, {0, 0}},  // reported but not moved
      {Frame::Up, {16, 18}, 1, TouchPhase::Ended, {16, 18}, {1, 0}},
      {Frame::None, {}, 0, TouchPhase::Began, {}, {}},
  };
  TouchTracker tracker;
  // Arbitrary source numbers, to show that the reported FingerId is the tracker's own and starts
  // at 0.
  const Source finger{3, 9};
  int index = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(index++);
    tracker.BeginFrame();
    if (f.action == Frame::Down) tracker.Down(finger, f.at);
    if (f.action == Frame::Move) tracker.Move(finger, f.at);
    if (f.action == Frame::Up) tracker.Up(finger, f.at);
    ASSERT_EQ(static_cast<int>(tracker.Touches().size()), f.count);
    // With no touch expected, the row's phase and positions are just fillers and are not compared.
    if (f.count == 0) continue;
    const Touch& t = tracker.Touches()[0];
    EXPECT_EQ(t.FingerId, 0);
    EXPECT_EQ(t.Phase, f.phase);
    EXPECT_EQ(t.Position.x, f.position.x);
    EXPECT_EQ(t.Position.y, f.position.y);
    EXPECT_EQ(t.DeltaPosition.x, f.delta.x);
    EXPECT_EQ(t.DeltaPosition.y, f.delta.y);
  }
}

// The delta is counted from where the frame began, (0, 0), to the last position, (4, 7), and not
// from the move before.
TEST(InputTouchTracker, SeveralMovesInOneFrameAddUp) {
  TouchTracker tracker;
  tracker.Down({1, 1}, {0, 0});
  tracker.BeginFrame();
  tracker.Move({1, 1}, {4, 0});
  tracker.Move({1, 1}, {4, 7});
  EXPECT_EQ(tracker.Touches()[0].DeltaPosition.x, 4.0f);
  EXPECT_EQ(tracker.Touches()[0].DeltaPosition.y, 7.0f);
}

// Both reports fall in one frame, but a touch has a single phase, so Ended is put off to the next
// frame. IsDown follows the source itself and is already false.
TEST(InputTouchTracker, ATapInsideOneFrameIsStillSeenBeganThenEnded) {
  TouchTracker tracker;
  tracker.BeginFrame();
  tracker.Down({1, 1}, {5, 5});
  tracker.Up({1, 1}, {5, 5});
  ASSERT_EQ(tracker.Touches().size(), 1u);
  EXPECT_EQ(tracker.Touches()[0].Phase, TouchPhase::Began);
  EXPECT_FALSE(tracker.IsDown({1, 1}));
  tracker.BeginFrame();
  ASSERT_EQ(tracker.Touches().size(), 1u);
  EXPECT_EQ(tracker.Touches()[0].Phase, TouchPhase::Ended);
  tracker.BeginFrame();
  EXPECT_TRUE(tracker.Touches().empty());
}

TEST(InputTouchTracker, FingerIdsAreTheLowestFreeNumbers) {
  TouchTracker tracker;
  const Source a{1, 100}, b{1, 200}, c{2, 100};
  tracker.Down(a, {0, 0});
  tracker.Down(b, {1, 1});
  tracker.Down(c, {2, 2});  // same finger number on another device is another finger
  ASSERT_EQ(tracker.Touches().size(), 3u);
  EXPECT_EQ(tracker.Touches()[0].FingerId, 0);
  EXPECT_EQ(tracker.Touches()[1].FingerId, 1);
  EXPECT_EQ(tracker.Touches()[2].FingerId, 2);

  // Id 0 stays taken while the first touch shows Ended and is free one frame later. The new touch
  // takes it but joins the end of the list, so list position and FingerId are not the same thing.
  tracker.BeginFrame();
  tracker.Up(a, {0, 0});
  tracker.BeginFrame();  // a is gone now
  tracker.Down({1, 300}, {3, 3});
  ASSERT_EQ(tracker.Touches().size(), 3u);
  EXPECT_EQ(tracker.Touches()[2].FingerId, 0);
  EXPECT_EQ(tracker.Touches()[0].FingerId, 1);
}

// Reports for a source that is not down are ignored. A second Down without an Up is taken as a
// lost lift.
TEST(InputTouchTracker, MissedLiftsAndStrayReportsAreHandled) {
  TouchTracker tracker;
  tracker.Move({1, 1}, {5, 5});
  tracker.Up({1, 1}, {5, 5});
  EXPECT_TRUE(tracker.Touches().empty());

  tracker.Down({1, 1}, {0, 0});
  tracker.BeginFrame();
  tracker.Down({1, 1}, {9, 9});  // the lift never arrived: the old touch ends, the new one begins after it
  ASSERT_EQ(tracker.Touches().size(), 1u);
  EXPECT_EQ(tracker.Touches()[0].Phase, TouchPhase::Ended);
  tracker.BeginFrame();
  ASSERT_EQ(tracker.Touches().size(), 1u);
  EXPECT_EQ(tracker.Touches()[0].Phase, TouchPhase::Began);
  EXPECT_EQ(tracker.Touches()[0].FingerId, 0);
  EXPECT_EQ(tracker.Touches()[0].Position.x, 9.0f);

  // The touch is still in its Began frame, so the lift from UpAll shows one frame later, as in a
  // quick tap.
  tracker.UpAll();
  tracker.BeginFrame();
  ASSERT_EQ(tracker.Touches().size(), 1u);
  EXPECT_EQ(tracker.Touches()[0].Phase, TouchPhase::Ended);
  tracker.BeginFrame();
  EXPECT_TRUE(tracker.Touches().empty());
}

// The mouse's second press waits through the first touch's Began and Ended frames. By then the
// other finger has moved to index 0 with id 1, and the press begins with the freed id 0.
TEST(InputTouchTracker, ASourcePressedAgainWaitsForItsLastTouchToLeave) {
  TouchTracker tracker;
  const Source mouse{9, 0}, finger{1, 1};
  tracker.Down(mouse, {1, 1});
  tracker.Up(mouse, {1, 1});
  tracker.Down(mouse, {2, 2});
  tracker.Move(mouse, {3, 3});
  tracker.Move(mouse, {4, 4});
  tracker.Down(finger, {7, 7});  // another source is not held back
  ASSERT_EQ(tracker.Touches().size(), 2u);
  EXPECT_EQ(tracker.Touches()[0].Phase, TouchPhase::Began);
  EXPECT_EQ(tracker.Touches()[1].FingerId, 1);
  tracker.BeginFrame();
  EXPECT_EQ(tracker.Touches()[0].Phase, TouchPhase::Ended);
  tracker.BeginFrame();
  ASSERT_EQ(tracker.Touches().size(), 2u);
  EXPECT_EQ(tracker.Touches()[1].FingerId, 0);
  EXPECT_EQ(tracker.Touches()[1].Phase, TouchPhase::Began);
  EXPECT_EQ(tracker.Touches()[1].Position.x, 4.0f);  // the waiting moves merged
  EXPECT_TRUE(tracker.IsDown(mouse));
}

// One tap shows at once and at most kMaxWaitingTaps wait behind it; the rest of the 40 are
// dropped. Each shown tap takes two frames, Began and Ended.
TEST(InputTouchTracker, AFloodOfTapsFromOneSourceIsCappedAndEndsLifted) {
  TouchTracker tracker;
  const Source mouse{9, 0};
  for (int i = 0; i < 40; ++i) {
    tracker.Down(mouse, {1, 1});
    tracker.Up(mouse, {1, 1});
  }
  int began = 0;
  // Looks at the touches before stepping, so the tap already showing is counted too.
  for (int frame = 0; frame < 40; ++frame) {
    ASSERT_LE(tracker.Touches().size(), 1u);
    if (!tracker.Touches().empty() && tracker.Touches()[0].Phase == TouchPhase::Began) ++began;
    tracker.BeginFrame();
  }
  EXPECT_EQ(began, 1 + TouchTracker::kMaxWaitingTaps);
  EXPECT_TRUE(tracker.Touches().empty());
  EXPECT_FALSE(tracker.IsDown(mouse));

  // Focus lost with a press waiting: nothing comes back later.
  tracker.Down(mouse, {1, 1});
  tracker.Up(mouse, {1, 1});
  tracker.Down(mouse, {2, 2});
  // Drops the waiting press as well as lifting. Otherwise it would begin at the second BeginFrame,
  // once the first tap's Ended frame is over.
  tracker.UpAll();
  tracker.BeginFrame();
  tracker.BeginFrame();
  EXPECT_TRUE(tracker.Touches().empty());
}

}  // namespace
}  // namespace sv
