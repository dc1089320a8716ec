#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/FrameLimiter.h"

namespace sv {
namespace {

using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

/// A clock that only moves when a frame does work or the limiter sleeps.
struct FakeTime {
  Clock::time_point now{};
  std::vector<Clock::duration> sleeps;
  FrameLimiter::Waiting Waiting() {
    return {[this] { return now; },
            [this](Clock::time_point until) {
              sleeps.push_back(until - now);
              now = until;
            }};
  }
};

TEST(AppFrameLimiter, ShortFramesAreHeldToSixtyASecond) {
  FakeTime time;
  FrameLimiter limiter(60.0, time.Waiting());
  for (int i = 0; i < 60; ++i) {
    time.now += 5ms;  // the frame's own work
    limiter.EndFrame();
  }
  const double seconds = std::chrono::duration<double>(time.now - Clock::time_point{}).count();
  EXPECT_NEAR(seconds, 1.0 + 0.005, 0.002);  // the first slot starts after the first frame's work
  EXPECT_EQ(time.sleeps.size(), 60u);
}

TEST(AppFrameLimiter, ALongFrameStartsANewGridInsteadOfABurst) {
  FakeTime time;
  FrameLimiter limiter(60.0, time.Waiting());
  time.now += 5ms;
  limiter.EndFrame();
  time.now += 200ms;  // a stall
  limiter.EndFrame();
  EXPECT_EQ(time.sleeps.size(), 1u) << "no wait after a long frame";
  time.now += 5ms;
  limiter.EndFrame();
  ASSERT_EQ(time.sleeps.size(), 2u);
  EXPECT_GT(time.sleeps.back(), 10ms) << "the frame after the stall is paced again, not rushed";
}

TEST(AppFrameLimiter, ASlightlyLateFrameKeepsTheRateOnAverage) {
  FakeTime time;
  FrameLimiter limiter(60.0, time.Waiting());
  for (int i = 0; i < 60; ++i) {
    time.now += (i % 2 == 0) ? 20ms : 5ms;  // every other frame a little over its slot
    limiter.EndFrame();
  }
  const double seconds = std::chrono::duration<double>(time.now - Clock::time_point{}).count();
  EXPECT_NEAR(seconds, 1.0, 0.03);
}

}  // namespace
}  // namespace sv
