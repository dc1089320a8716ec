/*
 * Keeps one time state for the whole process, which the static getters read. The scene resets it
 * on construction, advances it once per frame with BeginFrame and brackets each physics step with
 * SetInFixedStep. Between those brackets the delta and game time getters answer with fixed-step
 * values.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

namespace sv {
namespace {
struct TimeState {
  const Clock* clock = nullptr;
  double startup = 0.0;
  float timeScale = 1.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double gameTime = 0.0;
  double fixedTime = 0.0;
  double levelLoadTime = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};
TimeState state;
constexpr float fixedDeltaTime = 0.02f;
}  // namespace

double SteadyClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Time::DeltaTime() { return state.inFixedStep ? fixedDeltaTime : state.deltaTime; }
float Time::UnscaledDeltaTime() { return state.inFixedStep ? fixedDeltaTime : state.unscaledDeltaTime; }
float Time::FixedDeltaTime() { return fixedDeltaTime; }
float Time::TimeScale() { return state.timeScale; }
// A negative scale becomes 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { state.timeScale = std::max(0.0f, scale); }
double Time::GameTime() { return state.inFixedStep ? state.fixedTime : state.gameTime; }
double Time::TimeSinceLevelLoad() { return GameTime() - state.levelLoadTime; }
double Time::RealtimeSinceStartup() { return state.clock ? state.clock->Now() - state.startup : 0.0; }
int64_t Time::FrameCount() { return state.frameCount; }

void Time::Reset(const Clock* clock) {
  // Everything returns to its default, including the time scale. The clock is only borrowed and
  // has to outlive its use here.
  state = TimeState{};
  state.clock = clock;
  state.startup = clock ? clock->Now() : 0.0;
}

void Time::BeginFrame(float unscaledDt) {
  state.unscaledDeltaTime = std::max(0.0f, unscaledDt);
  // Only the scaled value is clamped: a frame of 0.5 s at scale 2 gives a delta of about 0.667 s,
  // while the unscaled delta stays 0.5 s.
  state.deltaTime = std::min(state.unscaledDeltaTime, MaximumDeltaTime) * state.timeScale;
  state.gameTime += state.deltaTime;
  ++state.frameCount;
}

void Time::SetInFixedStep(bool inFixed, double fixedTime) {
  state.inFixedStep = inFixed;
  state.fixedTime = fixedTime;
}

void Time::MarkLevelLoaded() { state.levelLoadTime = state.gameTime; }

}  // namespace sv
