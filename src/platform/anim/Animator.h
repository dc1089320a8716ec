#pragma once
// Plays an AnimatorController on the bones below its object. Every frame, at the start of LateUpdate
// (after Update and the routines waiting for the frame, before the other LateUpdates), it advances by
// the scaled frame time times its speed, takes the transitions that come due, calls the operations the
// clip events name, and writes the blended pose into the bones' local transforms.
//
// Speed 0 freezes the pose, the clip time, any cross-fade and the events; speed 1 plays as authored.
// Disabled (the Behaviour's enabled flag) it does nothing at all and the bones keep their pose.
// Parameters and state survive disabling: an animator enabled again goes on where it stopped.
// During a cross-fade both clips play on and the events of both fire; the fade runs to its end before
// another transition is taken, so a trigger set meanwhile waits for it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationOperations.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorPlayback.h"
#include "platform/core/Component.h"

namespace sv {

class Animator final : public Behaviour {
 public:
  /// Lower than any other behaviour's, so the pose is in place before their LateUpdate reads it.
  static constexpr int ExecutionOrderValue = -100000;

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  /// Starts the controller afresh: its default state at time 0, parameters at their defaults. The
  /// bones are found (by name: the object's Skeleton, else any object below it) on the next advance.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller.get(); }

  /// Parameters by name. A name the controller lacks, or of the other kind, is logged once and ignored.
  bool HasParameter(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  /// False for an unknown name.
  bool GetBool(std::string_view name) const;
  /// Stays set until a transition that needs it is taken (then it is consumed) or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  /// Playback rate, 1 as authored; 0 (or less) freezes.
  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }

  /// Jumps to the named state at time 0 without a cross-fade; an unknown name is logged and ignored.
  void Play(std::string_view state);
  bool HasState(std::string_view state) const;
  /// Empty without a controller.
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
  /// Passes of the current state's clip so far (1.5: halfway through the second); 1 at the end of a clip
  /// that does not loop.
  float NormalizedTime() const;
  bool IsInTransition() const;
  /// Share of the current state in the pose, 0 → 1 across a cross-fade; 1 outside one.
  float TransitionWeight() const;
  /// The named float curve of the playing clips, blended across a cross-fade; 0 when none has it.
  float CurveValue(std::string_view name) const;

  /// Plays on by `seconds` of scaled time at the current speed and applies the pose at once, whatever
  /// the enabled flag (builders that need a pose before the first frame call it with 0). An event
  /// handler that disables the animator or changes its controller ends the advance there.
  void Advance(float seconds);
  /// Finds the bones again and takes their rest poses afresh (after the hierarchy below changed).
  void Rebind();

 protected:
  int ExecutionOrder() const override { return ExecutionOrderValue; }
  void LateUpdate() override;

 private:
  void Bind();
  Transform* ResolveTarget(const std::string& name) const;
  void ApplyPose();
  void Fire(const AnimationEvent& event);
  const AnimationOperations::Entry* FindOperation(const std::string& name);
  void BuildOperations();
  int Parameter(std::string_view name, AnimatorParameter::Kind kind) const;
  void ReportOnce(const std::string& message) const;

  std::shared_ptr<const AnimatorController> controller;
  std::unique_ptr<AnimatorPlayback> playback;
  float speed = 1.0f;
  bool bound = false;
  unsigned generation = 0;  // bumped by SetController, so an advance notices a swap from a handler
  std::vector<Ref<Transform>> targets;  // one per controller binding; empty where nothing was found
  std::vector<LocalPose> rest;
  std::vector<LocalPose> pose;
  std::vector<LocalPose> scratch;
  AnimationOperations operations;
  bool operationsBuilt = false;
  mutable std::vector<std::string> reported;
};

}  // namespace sv
