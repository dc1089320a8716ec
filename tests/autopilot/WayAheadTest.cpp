// What the driver brakes for: who stands on the way it is about to drive, or will within a couple of
// seconds at their pace, measured along the way, round its corners too.

#include <gtest/gtest.h>

#include "autopilot/WayAhead.h"

namespace sv {
namespace {

// North 30 m from the origin, then east 30 m.
const std::vector<Vector3> kCorner{{0, 0, 0}, {0, 0, 30}, {30, 0, 30}};

struct Case {
  const char* what;
  Mover mover;
  float along;  // metres, or < 0 for clear
};

TEST(WayAhead, MetresToTheFirstOneOnTheWay) {
  const Case cases[] = {
      {"standing on the road ahead", {{0.5f, 0, 12}, {}, 2.6f}, 12.0f},
      {"on the pavement beside it", {{4.0f, 0, 12}, {}, 2.6f}, -1.0f},
      {"walking along the pavement", {{4.0f, 0, 12}, {0, 0, 1.4f}, 2.6f}, -1.0f},
      {"stepping off the pavement onto it", {{4.0f, 0, 12}, {-1.4f, 0, 0}, 2.6f}, 12.0f},
      {"crossing away from it", {{1.0f, 0, 12}, {1.4f, 0, 0}, 2.6f}, 12.0f},
      {"behind the vehicle", {{0, 0, -5}, {}, 2.6f}, -1.0f},
      {"round the corner", {{10, 0, 30.5f}, {}, 2.6f}, 40.0f},
      {"past the way's end", {{60, 0, 30}, {}, 2.6f}, -1.0f},
      {"a car pulling out into it", {{0, 0, 20}, {}, 2.4f}, 20.0f},
  };
  for (const Case& c : cases) {
    const float got = ClearAlong(kCorner, {c.mover}, 2.0f);
    if (c.along < 0.0f)
      EXPECT_GT(got, 1000.0f) << c.what;
    else
      EXPECT_NEAR(got, c.along, 0.6f) << c.what;
  }
}

TEST(WayAhead, TheNearestOfManyCounts) {
  const std::vector<Mover> movers{{{0, 0, 25}, {}, 2.6f}, {{0.2f, 0, 9}, {}, 2.6f}, {{5, 0, 5}, {}, 2.6f}};
  EXPECT_NEAR(ClearAlong(kCorner, movers, 2.0f), 9.0f, 0.1f);
  EXPECT_GT(ClearAlong(kCorner, {}, 2.0f), 1000.0f) << "an empty street";
}

}  // namespace
}  // namespace sv
