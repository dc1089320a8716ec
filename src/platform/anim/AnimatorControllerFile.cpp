/*
 * Reads a controller's JSON into an AnimatorController, checking each reference as it is met and
 * failing at the value that is wrong. Parameters and states are read before the default state and
 * the transitions, which name them and are resolved to indices on the spot. Compile comes last
 * because it needs the finished states and transitions. The readers count on Fail not returning:
 * ReadStates, for one, dereferences the clip right after checking it.
 */
#include "platform/anim/AnimatorControllerFile.h"

#include "platform/anim/AnimationClipFile.h"
#include "platform/content/ContentValue.h"

namespace sv {

namespace {

// Reserved word for the "from" of a transition.
constexpr std::string_view kAnyState = "AnyState";

std::string SkeletonName(const std::string& s) { return s.empty() ? "none" : Quoted(s); }

void ReadParameters(const ContentValue& list, AnimatorController& c) {
  for (const ContentValue& v : list.Items()) {
    v.OnlyKeys({"name", "type", "default"});
    AnimatorParameter p;
    p.Name = v["name"].String();
    if (p.Name.empty()) v["name"].Fail("a parameter needs a name");
    // Compares with the parameters already added. FindParameter returns the first match, so a
    // second one of the same name could never be reached.
    if (c.FindParameter(p.Name) >= 0) v["name"].Fail("a second parameter named " + Quoted(p.Name));
    const std::string type = v["type"].String();
    if (type == "bool") {
      p.Type = AnimatorParameter::Kind::Bool;
      p.Default = v.Bool("default", false);
    } else if (type == "trigger") {
      p.Type = AnimatorParameter::Kind::Trigger;
      if (v.Has("default")) v["default"].Fail("a trigger has no default");
    } else {
      v["type"].Fail("unknown parameter type " + Quoted(type) + " (bool or trigger)");
    }
    c.Parameters.push_back(std::move(p));
  }
}

void ReadStates(const ContentValue& list, AnimatorController& c, const AnimationClipLookup& clips) {
  for (const ContentValue& v : list.Items(1, 1000)) {
    v.OnlyKeys({"name", "clip", "speed"});
    AnimatorState s;
    s.Name = v["name"].String();
    // A state called "AnyState" could not be the source of a transition, since ReadTransition
    // takes that word as the marker.
    if (s.Name.empty() || s.Name == kAnyState) v["name"].Fail("a state cannot be named " + Quoted(s.Name));
    if (c.FindState(s.Name) >= 0) v["name"].Fail("a second state named " + Quoted(s.Name));
    const std::string clipName = v["clip"].String();
    s.Clip = clips(clipName);
    if (!s.Clip) v["clip"].Fail("no clip " + Quoted(clipName) + " in the animation folder");
    // Names must match exactly, and two empty ones do: a clip without a skeleton fits only a
    // controller without one.
    if (s.Clip->Skeleton != c.Skeleton)
      v["clip"].Fail("the clip " + Quoted(clipName) + " is for the skeleton " + SkeletonName(s.Clip->Skeleton) +
                     ", the controller for " + SkeletonName(c.Skeleton));
    s.Speed = v.Float("speed", 1.0f, 0.0f, 100.0f);
    c.States.push_back(std::move(s));
  }
}

int StateIndex(const ContentValue& v, const AnimatorController& c) {
  const std::string name = v.String();
  const int index = c.FindState(name);
  if (index < 0) v.Fail("no state " + Quoted(name));
  return index;
}

AnimatorCondition ReadCondition(const ContentValue& v, const AnimatorController& c) {
  v.OnlyKeys({"parameter", "is"});
  const std::string name = v["parameter"].String();
  const int index = c.FindParameter(name);
  if (index < 0) v["parameter"].Fail("no parameter " + Quoted(name));
  AnimatorCondition condition{index, true};
  // A bool must say which value it waits for, with no default assumed; a trigger can only wait to
  // be set, so "is" is refused.
  if (c.Parameters[static_cast<size_t>(index)].Type == AnimatorParameter::Kind::Bool) {
    if (!v.Has("is")) v.Fail("the bool " + Quoted(name) + " needs \"is\": true or false");
    condition.Value = v["is"].Bool();
  } else if (v.Has("is")) {
    v["is"].Fail("the trigger " + Quoted(name) + " takes no \"is\"");
  }
  return condition;
}

AnimatorTransition ReadTransition(const ContentValue& v, const AnimatorController& c) {
  v.OnlyKeys({"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
  AnimatorTransition t;
  const bool fromAny = v["from"].String() == kAnyState;
  t.From = fromAny ? AnimatorController::AnyState : StateIndex(v["from"], c);
  t.To = StateIndex(v["to"], c);
  if (auto conditions = v.Find("conditions"))
    for (const ContentValue& item : conditions->Items()) t.Conditions.push_back(ReadCondition(item, c));
  if (auto exit = v.Find("exitTime")) {
    // Has to come before the clip lookup below, where From would be -1 and index outside States.
    if (fromAny) exit->Fail("a transition from AnyState has no exit time");
    t.HasExitTime = true;
    t.ExitTime = exit->Float(0.0f, 100.0f);
    const AnimationClip& clip = *c.States[static_cast<size_t>(t.From)].Clip;
    // A clip that does not loop stops at normalised time 1, so 1 is accepted and 1.5 refused. For
    // a looping clip, 1.5 means halfway through its second pass.
    if (!clip.Loop && t.ExitTime > 1.0f)
      exit->Fail("the clip " + Quoted(clip.Name) + " does not loop, so an exit time past 1 is never reached");
  }
  // With neither, nothing would hold the transition back. From AnyState this makes conditions
  // compulsory, as an exit time was refused above.
  if (t.Conditions.empty() && !t.HasExitTime) v.Fail("a transition needs conditions or an exit time");
  t.Duration = v.Float("duration", 0.25f, 0.0f, 60.0f);
  if (auto self = v.Find("canTransitionToSelf")) {
    if (!fromAny) self->Fail("only a transition from AnyState takes \"canTransitionToSelf\"");
    t.CanTransitionToSelf = self->Bool();
  }
  return t;
}

AnimatorController ReadController(const ContentValue& root, std::string_view name, const AnimationClipLookup& clips,
                                  const AnimationContentRules& rules) {
  root.OnlyKeys({"version", "skeleton", "parameters", "states", "defaultState", "transitions"});
  // Equal bounds accept exactly one version.
  root["version"].Int(kAnimationFileVersion, kAnimationFileVersion);
  AnimatorController c;
  c.Name = std::string(name);
  c.Skeleton = root.String("skeleton", "");
  // A controller may leave the skeleton out; the rules are then not asked, and ReadStates holds it
  // to clips without one.
  if (!c.Skeleton.empty() && !rules.FindSkeleton(c.Skeleton))
    root["skeleton"].Fail("unknown skeleton " + Quoted(c.Skeleton));
  if (auto parameters = root.Find("parameters")) ReadParameters(*parameters, c);
  ReadStates(root["states"], c, clips);
  // When left out, the index stays 0 and the first state listed is the default.
  if (auto state = root.Find("defaultState")) c.DefaultState = StateIndex(*state, c);
  if (auto transitions = root.Find("transitions"))
    for (const ContentValue& v : transitions->Items()) c.Transitions.push_back(ReadTransition(v, c));
  c.Compile();
  return c;
}

}  // namespace

AnimatorControllerLoad ParseAnimatorController(std::string_view text, std::string_view fileLabel,
                                               std::string_view name, const AnimationClipLookup& clips,
                                               const AnimationContentRules& rules) {
  AnimatorControllerLoad load;
  AnimatorController controller;
  // The callback fills the local controller, and only an empty error lets it be moved into the
  // shared result, so a failed load carries a null Controller.
  load.Error = ReadContent(text, fileLabel,
                           [&](const ContentValue& root) { controller = ReadController(root, name, clips, rules); });
  if (load.Ok()) load.Controller = std::make_shared<AnimatorController>(std::move(controller));
  return load;
}

}  // namespace sv
