#pragma once
// Holds the windowed loop to a frame rate when the display does not (no vsync): without it the loop
// spins as fast as it can and takes a whole core to draw frames nobody sees. Deadlines are kept on a
// steady grid, so the rate holds on average; a frame that ran long starts a new grid rather than being
// followed by a burst of frames that try to catch up.

#include <chrono>
#include <functional>

namespace sv {

class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  /// How the limiter reads the time and waits; the real clock and sleep unless a test gives its own.
  struct Waiting {
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<void(Clock::time_point)> sleepUntil;
  };

  /// `framesPerSecond` above 0; the real clock and sleep.
  explicit FrameLimiter(double framesPerSecond);
  FrameLimiter(double framesPerSecond, Waiting waiting);

  /// Called once per frame, after it is drawn: waits until the frame's time slot is over.
  void EndFrame();

 private:
  Clock::duration interval;
  Waiting waiting;
  Clock::time_point deadline;
  bool started = false;
};

}  // namespace sv
