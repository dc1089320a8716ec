#pragma once
// A controller as a content file, content/anim/<Name>.controller.json; its name is the file's.
//
//   { "version": 1, "skeleton": "Human",
//     "parameters": [ { "name": "Walking", "type": "bool", "default": false },
//                     { "name": "MED_KIT", "type": "trigger" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Walk", "clip": "Walk", "speed": 1 } ],
//     "transitions": [
//       { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Walking", "is": true } ], "duration": 0.2 },
//       { "from": "AnyState", "to": "Walk", "conditions": [ { "parameter": "MED_KIT" } ],
//         "canTransitionToSelf": false },
//       { "from": "Walk", "to": "Idle", "exitTime": 1, "duration": 0.3 } ] }
//
// A bool condition says what the bool must be ("is"); a trigger condition needs the trigger set and
// consumes it. "duration" is the cross-fade in seconds (0.25 when left out). A transition waits for
// its source state's normalised "exitTime" when it has one, and needs a condition or an exit time.
// "skeleton" must be the one every state's clip is made for. "parameters", "defaultState" (the first
// state), "transitions" and a state's "speed" (1) may be left out.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationContentRules.h"
#include "platform/anim/AnimatorController.h"

namespace sv {

struct AnimatorControllerLoad {
  std::shared_ptr<AnimatorController> Controller;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Finds a clip by name for a state; null when there is none.
using AnimationClipLookup = std::function<std::shared_ptr<const AnimationClip>(std::string_view name)>;

/// Reads and checks a controller's text; `name` becomes its name. Logs nothing.
AnimatorControllerLoad ParseAnimatorController(std::string_view text, std::string_view fileLabel,
                                               std::string_view name, const AnimationClipLookup& clips,
                                               const AnimationContentRules& rules);

}  // namespace sv
