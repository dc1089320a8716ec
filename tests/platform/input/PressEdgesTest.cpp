/*
 * Plays changes of a single key into PressEdges and checks what each frame reads. The first change
 * in a frame shows at once; further ones wait and come out one a frame, so short taps stay
 * visible. The last test overfills that queue to check that it stays bounded and still ends in the
 * hardware's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/PressEdges.h"

namespace sv {
namespace {

// One frame: the hardware changes reported before it ("d" down, "u" up, in order), then what it reads.
struct Frame {
  std::string changes;
  bool held, down, up;
};

void Play(const std::vector<Frame>& frames) {
  PressEdges key;
  int index = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(index++) + " '" + f.changes + "'");
    // The frame is opened before its changes are set, so the first of them is read in this same
    // frame. For "dudu" the four changes are read as down, up, down, up over four frames.
    key.NextFrame();
    for (char c : f.changes) key.Set(c == 'd');
    EXPECT_EQ(key.Held(), f.held);
    EXPECT_EQ(key.Down(), f.down);
    EXPECT_EQ(key.Up(), f.up);
  }
}

TEST(InputPressEdges, AKeyChangesAtMostOnceAFrameAndNoPressIsLost) {
  struct Case {
    const char* what;
    std::vector<Frame> frames;
  };
  const Case cases[] = {
      {"press, hold, release",
       {{"d", true, true, false}, {"", true, false, false}, {"u", false, false, true}}},
      {"repeats of the same state",
       {{"dd", true, true, false}, {"d", true, false, false}, {"uu", false, false, true}}},
      {"a tap inside one frame",
       {{"du", true, true, false}, {"", false, false, true}, {"", false, false, false}}},
      {"two taps inside one frame",
       {{"dudu", true, true, false},
        {"", false, false, true},
        {"", true, true, false},
        {"", false, false, true},
        {"", false, false, false}}},
      {"a tap on the frame after a release",
       {{"d", true, true, false},
        {"u", false, false, true},
        {"du", true, true, false},
        {"", false, false, true}}},
      {"released and pressed within a frame",
       {{"d", true, true, false},
        {"ud", false, false, true},
        {"", true, true, false},
        {"", true, false, false}}},
      {"a lift the hardware never sent", {{"u", false, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.frames);
  }
}

TEST(InputPressEdges, AFloodOfTapsCatchesUpAndEndsWhereTheHardwareIs) {
  for (const bool endsHeld : {false, true}) {
    SCOPED_TRACE(endsHeld ? "ends held" : "ends released");
    PressEdges key;
    for (int i = 0; i < 50; ++i) {
      key.Set(true);
      key.Set(false);
    }
    if (endsHeld) key.Set(true);
    int frames = 0;
    // Read after the flood, so a press already showing is not counted as a change.
    bool lastHeld = key.Held();
    int changes = 0;
    // At one waiting change a frame, three times the queue's limit is ample for it to drain.
    for (; frames < 3 * PressEdges::kMaxWaiting; ++frames) {
      key.NextFrame();
      if (key.Held() != lastHeld) ++changes;
      lastHeld = key.Held();
    }
    EXPECT_EQ(key.Held(), endsHeld);
    EXPECT_LE(changes, PressEdges::kMaxWaiting);
    EXPECT_GE(changes, 2);  // the flood is not swallowed whole
  }
}

}  // namespace
}  // namespace sv
