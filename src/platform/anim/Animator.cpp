/*
 * Turns elapsed time into bone transforms: LateUpdate feeds the frame time to Advance, which steps
 * the playback from event to event, fires each on the components at or above this object, then
 * writes the sampled pose. Playback exists exactly when a controller does, so methods may test one
 * and use the other. Bones are bound on the first Advance after a controller change or a Rebind,
 * and the operation table is built when the first event fires.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sv {

Animator::Animator(std::shared_ptr<const AnimatorController> source) { SetController(std::move(source)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> source) {
  controller = std::move(source);
  playback = controller ? std::make_unique<AnimatorPlayback>(controller) : nullptr;
  bound = false;
  ++generation;
}

// The message text itself is the key, so two different missing names each get a line, while one
// asked for every frame is logged once. The list outlives a controller swap.
void Animator::ReportOnce(const std::string& message) const {
  if (std::find(reported.begin(), reported.end(), message) != reported.end()) return;
  reported.push_back(message);
  Log::Warning("anim: " + GetGameObject().Name() + ": " + message);
}

// An index of 0 or more also proves that playback exists, which the callers rely on when they use
// it unchecked. Without a controller the answer is a silent -1.
int Animator::Parameter(std::string_view name, AnimatorParameter::Kind kind) const {
  if (!controller) return -1;
  const int index = controller->FindParameter(name);
  if (index >= 0 && controller->Parameters[static_cast<size_t>(index)].Type == kind) return index;
  const char* what = kind == AnimatorParameter::Kind::Bool ? "bool" : "trigger";
  ReportOnce("the controller \"" + controller->Name + "\" has no " + what + " \"" + std::string(name) + "\"");
  return -1;
}

bool Animator::HasParameter(std::string_view name) const { return controller && controller->FindParameter(name) >= 0; }

void Animator::SetBool(std::string_view name, bool value) {
  if (const int p = Parameter(name, AnimatorParameter::Kind::Bool); p >= 0) playback->SetBool(p, value);
}

bool Animator::GetBool(std::string_view name) const {
  const int p = Parameter(name, AnimatorParameter::Kind::Bool);
  return p >= 0 && playback->GetBool(p);
}

void Animator::SetTrigger(std::string_view name) {
  if (const int p = Parameter(name, AnimatorParameter::Kind::Trigger); p >= 0) playback->SetTrigger(p);
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int p = Parameter(name, AnimatorParameter::Kind::Trigger); p >= 0) playback->ResetTrigger(p);
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int p = Parameter(name, AnimatorParameter::Kind::Trigger);
  return p >= 0 && playback->IsTriggerSet(p);
}

void Animator::Play(std::string_view state) {
  const int index = controller ? controller->FindState(state) : -1;
  if (index < 0) {
    ReportOnce("no state \"" + std::string(state) + "\" to play");
    return;
  }
  playback->Play(index);
}

bool Animator::HasState(std::string_view state) const { return controller && controller->FindState(state) >= 0; }

std::string_view Animator::CurrentStateName() const {
  if (!playback) return {};
  return controller->States[static_cast<size_t>(playback->CurrentState())].Name;
}

float Animator::NormalizedTime() const { return playback ? playback->NormalizedTime() : 0.0f; }
bool Animator::IsInTransition() const { return playback && playback->IsInTransition(); }
float Animator::TransitionWeight() const { return playback ? playback->TransitionWeight() : 1.0f; }
float Animator::CurveValue(std::string_view name) const { return playback ? playback->CurveValue(name) : 0.0f; }

void Animator::LateUpdate() { Advance(Time::DeltaTime()); }

void Animator::Advance(float seconds) {
  if (!playback) return;
  if (!bound) Bind();
  const unsigned startGeneration = generation;
  const bool wasEnabled = Enabled();
  float left = seconds;
  // Each step may use up only part of the time: with 0.1 s to play and an event after 0.04 s, 0.06
  // s is left for the next step. The cap bounds the events handled in one call; time still left
  // when it is hit is dropped.
  for (int i = 0; i < AnimatorPlayback::MaxStepsPerAdvance; ++i) {
    const AnimatorPlayback::Reached reached = playback->Advance(left, speed);
    left -= reached.Seconds;
    if (!reached.Event) break;
    // A copy: the handler may swap the controller, and with it the clip that holds the event.
    const AnimationEvent event = *reached.Event;
    Fire(event);
    // After a swap, targets and pose are still sized for the old controller's bindings and
    // playback may be null, so applying a pose here would mix the two.
    if (generation != startGeneration) return;
    // Only a change from enabled to disabled stops the steps, so an animator advanced by hand
    // while disabled still plays through its events. Breaking out, not returning, applies the pose
    // reached at the event.
    if (wasEnabled && !Enabled()) break;
  }
  ApplyPose();
}

// A name the skeleton does not know still gets a search through the descendants, so props attached
// below the figure can be animated too.
Transform* Animator::ResolveTarget(const std::string& name) const {
  Transform& self = GetTransform();
  if (name.empty()) return &self;
  if (const Skeleton* skeleton = GetGameObject().GetComponent<Skeleton>())
    if (Transform* bone = skeleton->Bone(name)) return bone;
  return Skeleton::FindDescendant(self, name);
}

void Animator::Rebind() { bound = false; }

void Animator::Bind() {
  // Set even if some targets turn out missing: they are not looked for again until Rebind or
  // SetController.
  bound = true;
  const Skeleton* skeleton = GetGameObject().GetComponent<Skeleton>();
  const size_t count = controller->Bindings.size();
  // All arrays get one slot per binding, so index i means the same target in each. An unresolved
  // target keeps its empty reference, and ApplyPose skips it.
  targets.assign(count, Ref<Transform>());
  rest.assign(count, LocalPose{});
  pose.assign(count, LocalPose{});
  for (size_t i = 0; i < count; ++i) {
    const std::string& name = controller->Bindings[i].Target;
    Transform* target = ResolveTarget(name);
    if (!target) {
      ReportOnce("no bone \"" + name + "\" below it for the controller \"" + controller->Name + "\"");
      continue;
    }
    targets[i] = target;
    // A skeleton's own rest pose, so a controller swapped in mid-animation still starts from it.
    const int bone = skeleton && !name.empty() ? skeleton->Definition().FindBone(name) : -1;
    if (bone >= 0) {
      const BoneDefinition& b = skeleton->Definition().Bones[static_cast<size_t>(bone)];
      rest[i] = {b.Position, b.Rotation, Vector3::one()};
    } else {
      // Outside the skeleton's definition, the rest pose is whatever the transform holds now, so a
      // Rebind in mid-animation takes the animated pose as rest.
      rest[i] = {target->LocalPosition(), target->LocalRotation(), target->LocalScale()};
    }
  }
}

void Animator::ApplyPose() {
  playback->SamplePose(rest, pose, scratch);
  for (size_t i = 0; i < targets.size(); ++i) {
    // A bone may have been destroyed since Bind.
    Transform* t = targets[i].Get();
    if (!t) continue;
    // Channels that no clip of the controller drives are left alone: a bone with rotation tracks
    // only keeps the position other code gave it.
    const unsigned channels = controller->Bindings[i].Channels;
    if (channels & ChannelPosition) t->SetLocalPosition(pose[i].Position);
    if (channels & ChannelRotation) t->SetLocalRotation(pose[i].Rotation);
    if (channels & ChannelScale) t->SetLocalScale(pose[i].Scale);
  }
}

void Animator::BuildOperations() {
  // Receivers append to the table, so without clearing, a rebuild would pile up duplicates and
  // keep entries of destroyed owners.
  operations.Clear();
  operationsBuilt = true;
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    t->GetGameObject().ForEachComponent([&](Component& c) {
      if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(&c)) receiver->AddAnimationOperations(operations);
    });
  }
}

// The result points into the table and is invalid after the next rebuild. An event that nobody
// takes costs a rebuild each time it fires.
const AnimationOperations::Entry* Animator::FindOperation(const std::string& name) {
  if (!operationsBuilt || operations.HasDeadOwner()) BuildOperations();
  if (const auto* entry = operations.Find(name)) return entry;
  BuildOperations();  // a receiver may have been added since
  return operations.Find(name);
}

void Animator::Fire(const AnimationEvent& event) {
  const AnimationOperations::Entry* entry = FindOperation(event.Operation);
  if (!entry) {
    ReportOnce("no component takes the animation event \"" + event.Operation + "\"");
    return;
  }
  // Compares the event with the method the component really registered; on a mismatch the call is
  // skipped.
  if (entry->TakesText != event.HasArgument) {
    ReportOnce("the animation event \"" + event.Operation + "\" " +
               (entry->TakesText ? "needs a text argument" : "takes no argument"));
    return;
  }
  const auto call = entry->Call;  // the handler may rebuild the table
  call(event.Argument);
}

}  // namespace sv
