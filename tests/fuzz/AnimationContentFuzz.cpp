// Any text as a clip and as a controller: the readers return an error line or a clip / controller
// that an animator can play, never crash. What they accept is played for a few long and short steps.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClipFile.h"
#include "platform/anim/AnimatorControllerFile.h"
#include "platform/anim/AnimatorPlayback.h"

namespace {

sv::AnimationContentRules Rules() {
  sv::AnimationContentRules rules;
  sv::SkeletonDefinition skeleton{"Human", {}};
  skeleton.Bones.push_back({"Hips", "", {0, 1, 0}, {}});
  skeleton.Bones.push_back({"UpperArm_L", "Hips", {-0.2f, 0.5f, 0}, {}});
  rules.Skeletons.push_back(skeleton);
  rules.Operations = {{"PauseAnimatingForQTE", true}, {"AnimationComplete", false}};
  return rules;
}

void Play(const std::shared_ptr<const sv::AnimatorController>& controller) {
  sv::AnimatorPlayback playback(controller);
  for (size_t p = 0; p < controller->Parameters.size(); ++p) playback.SetTrigger(static_cast<int>(p));
  std::vector<sv::LocalPose> rest(controller->Bindings.size()), pose(rest.size()), scratch;
  for (float step : {0.0f, 0.016f, 0.5f, 3.0f}) {
    float left = step;
    for (int i = 0; i < 64; ++i) {
      const auto reached = playback.Advance(left, 1.0f);
      left -= reached.Seconds;
      if (!reached.Event) break;
    }
    playback.SamplePose(rest, pose, scratch);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sv::AnimationContentRules rules = Rules();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sv::AnimationClipLoad clip = sv::ParseAnimationClip(text, "fuzz", "Fuzz", rules);
  if (clip.Ok() && (clip.Clip == nullptr || clip.Clip->Length <= 0.0f)) __builtin_trap();

  // The clip read above (or a small valid one) is the only clip the controller may name.
  static const std::shared_ptr<const sv::AnimationClip> fallback =
      sv::ParseAnimationClip(R"({"version": 1, "skeleton": "Human", "length": 1, "loop": true,
        "tracks": [{"bone": "Hips", "position": [[0, [0, 1, 0]], [1, [0, 0.9, 0]]]}],
        "events": [{"time": 0.5, "operation": "AnimationComplete"}]})",
                             "seed", "Walk", rules)
          .Clip;
  const std::shared_ptr<const sv::AnimationClip> known = clip.Ok() ? clip.Clip : fallback;
  const sv::AnimationClipLookup lookup = [&](std::string_view name) {
    return name == "Walk" || name == "Fuzz" ? known : nullptr;
  };
  const sv::AnimatorControllerLoad controller = sv::ParseAnimatorController(text, "fuzz", "Fuzz", lookup, rules);
  if (controller.Ok()) {
    if (controller.Controller == nullptr || controller.Controller->States.empty()) __builtin_trap();
    Play(controller.Controller);
  }
  return 0;
}
