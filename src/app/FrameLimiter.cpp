#include "app/FrameLimiter.h"

#include <thread>
#include <utility>

namespace sv {

FrameLimiter::FrameLimiter(double framesPerSecond) : FrameLimiter(framesPerSecond, Waiting{}) {}

FrameLimiter::FrameLimiter(double framesPerSecond, Waiting w)
    : interval(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))),
      waiting(std::move(w)) {
  if (!waiting.sleepUntil) waiting.sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

void FrameLimiter::EndFrame() {
  const Clock::time_point now = waiting.now();
  if (!started) {
    started = true;
    deadline = now + interval;
  }
  if (now < deadline) {
    waiting.sleepUntil(deadline);
    deadline += interval;
    return;
  }
  // Behind by more than a frame: no burst to catch up, the next slot starts now.
  deadline = now - deadline > interval ? now + interval : deadline + interval;
}

}  // namespace sv
