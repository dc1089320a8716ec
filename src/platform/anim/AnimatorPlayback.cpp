/*
 * Steps an animator through its state graph and works out the pose for the moment it has reached.
 * Advance alternates between taking transitions that are due and moving the playheads to the
 * nearest stop: an event, an exit time, the end of a fade or the end of the given time. `current`
 * and, during a cross-fade, `previous` carry all the timing, and the sampling methods only read
 * them. Since Advance returns at each event, the caller has to call it again with the time left
 * before sampling the pose for the end of the frame.
 */
#include "platform/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace sv {

namespace {

// Stands for "no event ahead": it is never below the time left, so it never wins as the next stop
// in Advance.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Rounding when playback stops just short of an exit time must not cost a frame.
constexpr double kExitTolerance = 1e-6;
// Transitions that take no time (zero fades, exit times already passed) could chase each other in a
// circle; this many per call is more than any authored graph chains.
constexpr int kMaxTransitionsPerAdvance = 8;

LocalPose Blend(const LocalPose& from, const LocalPose& to, float t) {
  return {Vector3::LerpUnclamped(from.Position, to.Position, t), Quaternion::Slerp(from.Rotation, to.Rotation, t),
          Vector3::LerpUnclamped(from.Scale, to.Scale, t)};
}

}  // namespace

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> source)
    : controller(std::move(source)) {
  assert(controller && !controller->States.empty());
  values.reserve(controller->Parameters.size());
  // `values` runs parallel to Parameters. A trigger starts unset whatever its Default says.
  for (const AnimatorParameter& p : controller->Parameters)
    values.push_back(p.Type == AnimatorParameter::Kind::Bool && p.Default);
  Play(controller->DefaultState);
}

// Parameters keep their values, so a trigger set before the jump can still cause a transition out
// of the new state.
void AnimatorPlayback::Play(int state) {
  assert(state >= 0 && static_cast<size_t>(state) < controller->States.size());
  current = Playhead{state};
  fading = false;
}

const AnimationClip& AnimatorPlayback::ClipOf(const Playhead& p) const {
  return *controller->States[static_cast<size_t>(p.State)].Clip;
}

float AnimatorPlayback::NormalizedTime() const {
  const AnimationClip& clip = ClipOf(current);
  return static_cast<float>(current.Time / clip.Length);
}

float AnimatorPlayback::TransitionWeight() const {
  if (!fading) return 1.0f;
  // The divisor is above zero here, because Enter starts a fade only for a positive duration.
  return Mathf::Clamp01(fadeElapsed / fadeDuration);
}

double AnimatorPlayback::ToNextEvent(const Playhead& p) const {
  const AnimationClip& clip = ClipOf(p);
  if (p.NextEvent >= clip.Events.size()) return kInfinity;
  // Event times are put on the unwrapped time line: with a 1.5 s clip, pass 2 and an event at 0.5,
  // the event lies at 3.5, so a playhead at 3.2 has 0.3 to go.
  const double at = static_cast<double>(p.Pass) * clip.Length + clip.Events[p.NextEvent].Time;
  return std::max(0.0, at - p.Time);
}

double AnimatorPlayback::ToExitTime(const AnimatorTransition& t) const {
  const AnimationClip& clip = ClipOf(current);
  const double length = clip.Length;
  // In a looping clip an exit time below 1 comes round in every pass. With length 2, exit time
  // 0.75 and time 4.5, the pass is 2 and the share 0.25, which leaves 2.75 * 2 - 4.5 = 1 second.
  // At 5.8 the share is 0.9, so the exit time counts as reached until the pass ends.
  if (clip.Loop && t.ExitTime < 1.0f) {
    const double pass = std::floor(current.Time / length);
    const double share = current.Time / length - pass;
    if (share >= t.ExitTime) return 0.0;
    return (pass + t.ExitTime) * length - current.Time;
  }
  // Otherwise the exit time counts from the state's start and stays reached once passed: length 2,
  // exit time 1 and time 1.5 leave 0.5.
  return std::max(0.0, t.ExitTime * length - current.Time);
}

// An empty condition list holds, which leaves the decision to the exit time. For a trigger only
// its being set matters; the condition's Value is not read.
bool AnimatorPlayback::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.Conditions) {
    const bool value = values[static_cast<size_t>(c.Parameter)];
    const bool isBool = controller->Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameter::Kind::Bool;
    if (isBool ? value != c.Value : !value) return false;
  }
  return true;
}

// Transitions from any state are tried before the current state's own, each list in its order, and
// the first one due wins.
bool AnimatorPlayback::TakeDueTransition() {
  if (fading) return false;  // a cross-fade runs to its end before the next transition
  auto due = [&](const AnimatorTransition& t) {
    return ConditionsHold(t) && (!t.HasExitTime || ToExitTime(t) <= kExitTolerance);
  };
  const AnimatorTransition* taken = nullptr;
  for (int i : controller->FromAnyState) {
    const AnimatorTransition& t = controller->Transitions[static_cast<size_t>(i)];
    if (!t.CanTransitionToSelf && t.To == current.State) continue;
    if (due(t)) {
      taken = &t;
      break;
    }
  }
  if (!taken) {
    for (int i : controller->States[static_cast<size_t>(current.State)].Outgoing) {
      const AnimatorTransition& t = controller->Transitions[static_cast<size_t>(i)];
      if (due(t)) {
        taken = &t;
        break;
      }
    }
  }
  if (!taken) return false;
  // Only the taken transition consumes its triggers; one that was merely tested leaves them set.
  for (const AnimatorCondition& c : taken->Conditions)
    if (controller->Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameter::Kind::Trigger)
      values[static_cast<size_t>(c.Parameter)] = false;
  Enter(taken->To, taken->Duration);
  return true;
}

void AnimatorPlayback::Enter(int state, float fadeSeconds) {
  if (fadeSeconds > 0.0f) {
    // The copy keeps the old state's time and event position, so it plays on and still reports its
    // events while fading out. It must be made before `current` is replaced below.
    previous = current;
    fading = true;
    fadeDuration = fadeSeconds;
    fadeElapsed = 0.0f;
  }
  current = Playhead{state};
}

void AnimatorPlayback::Move(Playhead& p, double clipSeconds, bool landOnEvent) const {
  const AnimationClip& clip = ClipOf(p);
  if (landOnEvent) {
    // Land exactly on the event so rounding can neither skip it nor reach it twice.
    p.Time = static_cast<double>(p.Pass) * clip.Length + clip.Events[p.NextEvent].Time;
    // Pass counts ahead for events: in a looping 2 s clip whose only event is at 0.5, landing
    // there moves Pass on at once, and the next event is due at 2.5.
    if (++p.NextEvent == clip.Events.size() && clip.Loop) {
      p.NextEvent = 0;
      ++p.Pass;
    }
  } else {
    p.Time += clipSeconds;
  }
  if (!clip.Loop) p.Time = std::min(p.Time, static_cast<double>(clip.Length));
}

AnimatorPlayback::Reached AnimatorPlayback::Advance(float seconds, float speed) {
  enum class Limit { Budget, PreviousEvent, CurrentEvent, ExitTime, FadeEnd };
  if (speed <= 0.0f) return {};  // frozen: no time, no fade, no transition, no event
  double budget = std::max(0.0f, seconds);
  double used = 0.0;
  int transitions = 0;
  for (int step = 0; step < MaxStepsPerAdvance; ++step) {
    while (transitions < kMaxTransitionsPerAdvance && TakeDueTransition()) ++transitions;
    // Tested after the transitions, so a call with no time still takes those that are due.
    if (budget <= 0.0) break;

    // Walk to whichever comes first; an event exactly at the end of the time still belongs to it.
    double dt = budget;
    Limit limit = Limit::Budget;
    // Events are considered first and the other stops must be strictly nearer, so an event that
    // ties with an exit time or a fade end is reported before either takes effect.
    auto consider = [&](double d, Limit kind, bool isEvent) {
      if (d < dt || (isEvent && limit == Limit::Budget && d <= dt)) {
        dt = d;
        limit = kind;
      }
    };
    // Clip seconds per scaled second. Distances in clip seconds are divided by it to compare with
    // the budget: at rate 2, an event 0.3 clip seconds ahead is 0.15 away.
    const double rateNow = double(speed) * controller->States[static_cast<size_t>(current.State)].Speed;
    const double ratePrev =
        fading ? double(speed) * controller->States[static_cast<size_t>(previous.State)].Speed : 0.0;
    if (ratePrev > 0.0) consider(ToNextEvent(previous) / ratePrev, Limit::PreviousEvent, true);
    if (rateNow > 0.0) {
      consider(ToNextEvent(current) / rateNow, Limit::CurrentEvent, true);
      // No transition could be taken during a fade or past the cap, so an exit time already
      // reached would only yield steps of zero length until the step limit.
      if (!fading && transitions < kMaxTransitionsPerAdvance) {
        for (int i : controller->States[static_cast<size_t>(current.State)].Outgoing) {
          const AnimatorTransition& t = controller->Transitions[static_cast<size_t>(i)];
          if (t.HasExitTime && ConditionsHold(t)) consider(ToExitTime(t) / rateNow, Limit::ExitTime, false);
        }
      }
    }
    // Fades follow the animator's speed but not the state's own: 0.2 s of fade left at speed 2
    // ends after 0.1.
    if (fading) consider(std::max(0.0, double(fadeDuration - fadeElapsed)) / speed, Limit::FadeEnd, false);

    // Picked before Move, which advances NextEvent past the event being reported.
    const AnimationEvent* event = nullptr;
    if (limit == Limit::CurrentEvent) event = &ClipOf(current).Events[current.NextEvent];
    if (limit == Limit::PreviousEvent) event = &ClipOf(previous).Events[previous.NextEvent];
    Move(current, rateNow * dt, limit == Limit::CurrentEvent);
    if (fading) {
      Move(previous, ratePrev * dt, limit == Limit::PreviousEvent);
      fadeElapsed += static_cast<float>(speed * dt);
      // The limit is tested too because rounding may leave fadeElapsed just short of fadeDuration.
      if (limit == Limit::FadeEnd || fadeElapsed >= fadeDuration) fading = false;
    }
    budget -= dt;
    used += dt;
    if (event) return {event, static_cast<float>(used)};
  }
  // Also reached when the step limit runs out, in which case Seconds can be less than the time
  // given.
  return {nullptr, static_cast<float>(used)};
}

// TrackBindings gives each track's slot in `poses`. Slots the clip has no track for keep what they
// held, so the caller fills them first.
void AnimatorPlayback::SampleInto(const Playhead& p, std::span<LocalPose> poses) const {
  const AnimatorState& state = controller->States[static_cast<size_t>(p.State)];
  const float time = state.Clip->LocalTime(p.Time);
  for (size_t k = 0; k < state.Clip->Tracks.size(); ++k)
    state.Clip->Tracks[k].Sample(time, poses[static_cast<size_t>(state.TrackBindings[k])]);
}

void AnimatorPlayback::SamplePose(std::span<const LocalPose> rest, std::span<LocalPose> out,
                                  std::vector<LocalPose>& scratch) const {
  std::copy(rest.begin(), rest.end(), out.begin());
  SampleInto(current, out);
  if (!fading) return;
  // The outgoing pose starts from rest as well, so a binding that only one of the two clips moves
  // blends between that clip and the rest pose.
  scratch.assign(rest.begin(), rest.end());
  SampleInto(previous, scratch);
  const float w = TransitionWeight();
  for (size_t i = 0; i < out.size(); ++i) out[i] = Blend(scratch[i], out[i], w);
}

float AnimatorPlayback::CurveValue(std::string_view name) const {
  auto valueOf = [&](const Playhead& p) {
    const AnimationClip& clip = ClipOf(p);
    const FloatCurve* curve = clip.FindCurve(name);
    // A clip without the curve counts as 0 in the blend: a value of 1 in the current clip alone
    // gives 0.25 at weight 0.25.
    return curve ? SampleKeys(curve->Keys, clip.LocalTime(p.Time)) : 0.0f;
  };
  const float now = valueOf(current);
  if (!fading) return now;
  return Mathf::LerpUnclamped(valueOf(previous), now, TransitionWeight());
}

}  // namespace sv
