#pragma once
// A small animated object for the animator tests: a root with an "Arm" bone and a "Hand" bone under
// it, clips and controllers written as content text, and a receiver that records the operations the
// clip events call.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClipFile.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerFile.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/Scene.h"

namespace sv::test {

inline AnimationContentRules TestRules() {
  AnimationContentRules rules;
  SkeletonDefinition arm{"Test", {}};
  arm.Bones.push_back({"Arm", "", {0, 1, 0}, Quaternion::Identity()});
  arm.Bones.push_back({"Hand", "Arm", {0, -0.5f, 0}, Quaternion::Identity()});
  rules.Skeletons.push_back(arm);
  rules.Operations = {{"Mark", false}, {"Say", true}, {"Pause", true}, {"Complete", false}};
  return rules;
}

/// Parses a clip; the test fails (and the result is null) when the text is rejected.
inline std::shared_ptr<const AnimationClip> ClipFrom(const std::string& text, const std::string& name) {
  AnimationClipLoad load = ParseAnimationClip(text, name + ".clip.json", name, TestRules());
  EXPECT_TRUE(load.Ok()) << load.Error;
  return load.Clip;
}

using ClipSet = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

inline AnimationClipLookup LookupIn(const ClipSet& clips) {
  return [&clips](std::string_view name) -> std::shared_ptr<const AnimationClip> {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
  };
}

inline std::shared_ptr<const AnimatorController> ControllerFrom(const std::string& text, const ClipSet& clips) {
  AnimatorControllerLoad load = ParseAnimatorController(text, "Test.controller.json", "Test", LookupIn(clips), TestRules());
  EXPECT_TRUE(load.Ok()) << load.Error;
  return load.Controller;
}

/// A one-second clip turning the arm about x from `from` to `to` degrees, with the given events.
inline std::string SwingClip(float from, float to, bool loop, const std::string& events = "[]") {
  return R"({"version": 1, "skeleton": "Test", "length": 1, "loop": )" + std::string(loop ? "true" : "false") +
         R"(, "tracks": [{"bone": "Arm", "rotation": [[0, [)" + std::to_string(from) + R"(, 0, 0]], [1, [)" +
         std::to_string(to) + R"(, 0, 0]]]}], "events": )" + events + "}";
}

/// A controller with the one state "Swing" playing `clipText`.
inline std::shared_ptr<const AnimatorController> OneState(const std::string& clipText) {
  const ClipSet clips{{"Swing", ClipFrom(clipText, "Swing")}};
  return ControllerFrom(R"({"version": 1, "skeleton": "Test", "states": [{"name": "Swing", "clip": "Swing"}]})",
                        clips);
}

/// The arm swinging from 0° to 60° over one second, once.
inline std::shared_ptr<const AnimatorController> OneStateSwing() { return OneState(SwingClip(0, 60, false)); }

/// Records the operations called on it; "Pause" freezes the animator and "Complete" disables it, as
/// the on-foot player's treatment handlers do.
class EventRecorder : public Behaviour, public AnimationEventReceiver {
 public:
  void AddAnimationOperations(AnimationOperations& ops) override {
    ops.Add("Mark", this, &EventRecorder::Mark);
    ops.Add("Say", this, &EventRecorder::Say);
    ops.Add("Pause", this, &EventRecorder::Pause);
    ops.Add("Complete", this, &EventRecorder::Complete);
  }
  void Mark() { Calls.push_back("Mark"); }
  void Say(const std::string& text) { Calls.push_back("Say " + text); }
  void Pause(const std::string& text) {
    Calls.push_back("Pause " + text);
    GetGameObject().GetComponent<Animator>()->SetSpeed(0.0f);
  }
  void Complete() {
    Calls.push_back("Complete");
    GetGameObject().GetComponent<Animator>()->SetEnabled(false);
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : Calls) n += c == call ? 1 : 0;
    return n;
  }
  std::vector<std::string> Calls;
};

struct AnimTestScene {
  explicit AnimTestScene(std::shared_ptr<const AnimatorController> controller) {
    root = scene.CreateGameObject("Figure");
    Skeleton* skeleton = Skeleton::Build(*root, TestRules().Skeletons[0]);
    arm = skeleton->Bone("Arm");
    hand = skeleton->Bone("Hand");
    recorder = root->AddComponent<EventRecorder>();
    animator = root->AddComponent<Animator>(std::move(controller));
  }
  /// The arm's rotation about x in degrees, in (-180, 180].
  float ArmAngle() const {
    const float x = arm->LocalEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }

  Scene scene;
  GameObject* root = nullptr;
  Transform* arm = nullptr;
  Transform* hand = nullptr;
  EventRecorder* recorder = nullptr;
  Animator* animator = nullptr;
};

}  // namespace sv::test
