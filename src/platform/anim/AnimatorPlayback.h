#pragma once
// The timing half of an Animator, apart from the scene: parameter values, the playing state and the
// one fading out, transitions as they come due, and the clip events reached, one at a time, in the
// order playback reaches them. The Animator calls it and applies what it samples.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace sv {

class AnimatorPlayback {
 public:
  /// Advance stops after this many inner steps (events, transitions, fade ends) in one call; only a
  /// frame far longer than any clip could need more.
  static constexpr int MaxStepsPerAdvance = 4096;

  /// Starts in the controller's default state at time 0 with every parameter at its default.
  explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

  const AnimatorController& Controller() const { return *controller; }

  /// Parameters by index into the controller's Parameters.
  bool GetBool(int parameter) const { return values[static_cast<size_t>(parameter)]; }
  void SetBool(int parameter, bool value) { values[static_cast<size_t>(parameter)] = value; }
  /// A trigger stays set until a transition that names it is taken, or until it is reset.
  void SetTrigger(int parameter) { values[static_cast<size_t>(parameter)] = true; }
  void ResetTrigger(int parameter) { values[static_cast<size_t>(parameter)] = false; }
  bool IsTriggerSet(int parameter) const { return values[static_cast<size_t>(parameter)]; }

  /// Jumps to `state` at time 0, ending any cross-fade.
  void Play(int state);

  int CurrentState() const { return current.State; }
  /// Seconds the current state has played (not wrapped by loops).
  double CurrentTime() const { return current.Time; }
  /// CurrentTime over the clip's length: passes so far plus the share of this one; a clip that does not
  /// loop stops at 1.
  float NormalizedTime() const;
  bool IsInTransition() const { return fading; }
  /// The state fading out, or -1.
  int PreviousState() const { return fading ? previous.State : -1; }
  /// Weight of the current state in the pose: 0 at the start of a cross-fade, 1 outside one.
  float TransitionWeight() const;

  struct Reached {
    /// The event playback stopped at, or null when it used the whole time without reaching one.
    const AnimationEvent* Event = nullptr;
    /// Scaled seconds of the given time used up to that point.
    float Seconds = 0.0f;
  };
  /// Plays on for up to `seconds` (scaled seconds, 0 or more) at animator speed `speed` (0 or more; 0
  /// freezes everything: time, fades, transitions and events), taking transitions as they come due and
  /// stopping at the first event reached. An event is reached once per pass over its time, however
  /// long the step; call again with the time left to go on.
  Reached Advance(float seconds, float speed);

  /// The blended pose, one entry per controller binding. `out` starts as a copy of `rest` (the
  /// bindings' poses before any clip played); `scratch` is reused storage.
  void SamplePose(std::span<const LocalPose> rest, std::span<LocalPose> out,
                  std::vector<LocalPose>& scratch) const;
  /// The named float curve of the playing clips, blended; 0 from a clip without it.
  float CurveValue(std::string_view name) const;

 private:
  struct Playhead {
    int State = 0;
    double Time = 0.0;
    /// The next event to fire: index into the clip's Events during pass `Pass` (loops count passes).
    size_t NextEvent = 0;
    long Pass = 0;
  };

  const AnimationClip& ClipOf(const Playhead& p) const;
  /// Clip seconds from `p`'s time to its next event; infinite when none is ahead.
  double ToNextEvent(const Playhead& p) const;
  /// Clip seconds until the exit time of `t` is reached from the current state; 0 when it has been.
  double ToExitTime(const AnimatorTransition& t) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  /// Takes the first transition due now; false when none is.
  bool TakeDueTransition();
  void Enter(int state, float fadeSeconds);
  void Move(Playhead& p, double clipSeconds, bool landOnEvent) const;
  void SampleInto(const Playhead& p, std::span<LocalPose> poses) const;

  std::shared_ptr<const AnimatorController> controller;
  std::vector<bool> values;
  Playhead current;
  Playhead previous;
  bool fading = false;
  float fadeDuration = 0.0f;
  float fadeElapsed = 0.0f;
};

}  // namespace sv
