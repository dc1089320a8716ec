#pragma once
// Engine-owned time. The scene advances it once per frame; nothing in the game reads the wall clock.

#include <cstdint>
#include <memory>

namespace sv {

/// Seconds since an arbitrary start. The real clock for windowed play, a manual one for tests
/// and headless runs so that a run with a fixed frame time repeats exactly.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  double Now() const override;
};

class ManualClock final : public Clock {
 public:
  double Now() const override { return now; }
  void Advance(double seconds) { now += seconds; }

 private:
  double now = 0.0;
};

class Time {
 public:
  /// Frame time in seconds, scaled; inside FixedUpdate and physics steps it is the fixed step.
  static float DeltaTime();
  /// Frame time in seconds, ignoring the time scale.
  static float UnscaledDeltaTime();
  /// The physics step: 0.02 s.
  static float FixedDeltaTime();
  static float TimeScale();
  /// 0 freezes scaled time (pause); real-time waits go on.
  static void SetTimeScale(float scale);
  /// Scaled seconds since start-up; inside fixed steps, the time of the fixed step.
  static double GameTime();
  /// Scaled seconds since the level was (re)loaded.
  static double TimeSinceLevelLoad();
  /// Seconds of the clock since start-up, unaffected by the time scale.
  static double RealtimeSinceStartup();
  /// Frames begun so far (the first frame is 1).
  static int64_t FrameCount();
  /// Frame times above this are clamped before scaling, so a stall never runs hundreds of physics steps.
  static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

 private:
  friend class Scene;
  static void Reset(const Clock* clock);
  static void BeginFrame(float unscaledDt);
  static void SetInFixedStep(bool inFixed, double fixedTime);
  static void MarkLevelLoaded();
};

}  // namespace sv
