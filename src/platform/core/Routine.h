#pragma once
// Routines: C++20 coroutines owned by a Behaviour and resumed by the scene once per frame.
//
//   Routine Countdown() { while (left > 0) { co_await WaitForSeconds(1); --left; } }
//   StartRoutine("Countdown", Countdown());
//
// A routine runs synchronously up to its first co_await. It may await scaled seconds, real-time
// seconds, the next frame, the end of the frame, a condition, or another routine (which then runs
// to its end before the caller continues). Coroutine parameters must be taken by value: references
// and lambda captures dangle across a suspension.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace sv {

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int64_t frame = 0;
    std::function<bool()> condition;
    Handle child;   // owned: a nested routine this one is waiting on
    Handle parent;  // not owned

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        if (Handle p = h.promise().parent) return p;  // the caller continues at once
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    ~promise_type() {
      if (child) child.destroy();
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle); }
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() {
    Handle h = handle;
    handle = {};
    return h;
  }

  /// Awaiting a routine runs it as a nested step of the caller.
  struct ChildAwaiter {
    Handle child;
    Handle caller;
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      caller = h;
      caller.promise().wait = WaitKind::Child;
      caller.promise().child = child;
      child.promise().parent = caller;
      return child;  // start the nested routine right away
    }
    void await_resume() noexcept {
      if (!caller) return;
      // The nested routine has finished and sits at its final suspension point.
      caller.promise().child.destroy();
      caller.promise().child = {};
      caller.promise().wait = WaitKind::None;
    }
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release(), {}}; }

 private:
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume();
};
}  // namespace detail

/// Waits `seconds` of scaled game time (frozen while the time scale is 0); at least until the next frame.
inline detail::WaitAwaiter WaitForSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds, {}}; }
/// Waits `seconds` of real time, whatever the time scale; at least until the next frame.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {WaitKind::RealSeconds, seconds, {}};
}
/// Resumes after Update of the next frame.
inline detail::WaitAwaiter WaitForNextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
/// Resumes at the end of this frame, after LateUpdate and rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
/// Resumes after Update of the first later frame in which `condition` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, std::move(condition)};
}

}  // namespace sv
