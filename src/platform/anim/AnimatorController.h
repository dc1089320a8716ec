#pragma once
// A small state graph that an Animator plays: named bool and trigger parameters, states that each play
// one clip, and transitions between them on parameter conditions and exit times, cross-fading over a
// duration. Controllers are content (content/anim/*.controller.json), shared read-only between
// animators.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace sv {

struct AnimatorParameter {
  enum class Kind { Bool, Trigger };
  std::string Name;
  Kind Type = Kind::Bool;
  /// Starting value of a bool.
  bool Default = false;
};

/// A bool parameter equal to `Value`, or a trigger that is set (Value unused).
struct AnimatorCondition {
  int Parameter = 0;
  bool Value = true;
};

struct AnimatorTransition {
  /// Index into States, or AnyState: taken from whichever state is playing.
  int From = 0;
  int To = 0;
  /// All must hold. The triggers among them are consumed when the transition is taken.
  std::vector<AnimatorCondition> Conditions;
  /// With an exit time the transition also waits until the source state's normalised time reaches
  /// ExitTime (0..1 of a pass; a looping state checks every pass when below 1, once when 1 or more).
  bool HasExitTime = false;
  float ExitTime = 1.0f;
  /// Seconds of cross-fade at playback speed 1; 0 switches at once.
  float Duration = 0.25f;
  /// Any-state transitions only: whether one may restart the state that is already playing.
  bool CanTransitionToSelf = true;
};

struct AnimatorState {
  std::string Name;
  std::shared_ptr<const AnimationClip> Clip;
  /// Multiplies the animator's speed for this state; 0 or more.
  float Speed = 1.0f;
  /// Filled by Compile: for each of the clip's tracks, its index in the controller's Bindings.
  std::vector<int> TrackBindings;
  /// Filled by Compile: indices into Transitions leaving this state, in authored order.
  std::vector<int> Outgoing;
};

/// One animated target and the channels some clip of the controller drives on it.
struct AnimatorBinding {
  /// Bone name; empty for the animated object itself.
  std::string Target;
  unsigned Channels = 0;
};

struct AnimatorController {
  static constexpr int AnyState = -1;

  std::string Name;
  std::string Skeleton;
  std::vector<AnimatorParameter> Parameters;
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> Transitions;
  int DefaultState = 0;
  /// Filled by Compile: every target any state's clip animates.
  std::vector<AnimatorBinding> Bindings;
  /// Filled by Compile: indices into Transitions from AnyState, in authored order.
  std::vector<int> FromAnyState;

  /// Index, or -1.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  /// Builds the binding and transition tables from States and Transitions. Call once after filling
  /// them (the content reader does); every state needs a clip.
  void Compile();
};

}  // namespace sv
