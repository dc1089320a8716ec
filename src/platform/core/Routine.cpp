/*
 * Implements a routine's move assignment, its fatal exception path and the step that records in
 * the promise what a suspended routine waits for.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sv {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame already held is destroyed first, or it would leak.
    if (handle) handle.destroy();
    handle = other.handle;
    other.handle = {};
  }
  return *this;
}

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; an exception here is a programming error worth stopping for.
  Log::Error("routine: unhandled exception");
  std::terminate();
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = kind;
  p.frame = Time::FrameCount();
  switch (kind) {
    // Stored as an absolute deadline; kind tells which clock until belongs to.
    case WaitKind::ScaledSeconds: p.until = Time::GameTime() + seconds; break;
    case WaitKind::RealSeconds: p.until = Time::RealtimeSinceStartup() + seconds; break;
    case WaitKind::Until: p.condition = std::move(condition); break;
    default: break;
  }
}

void detail::WaitAwaiter::await_resume() {}

}  // namespace sv
