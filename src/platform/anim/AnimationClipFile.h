#pragma once
// A clip as a content file, content/anim/<Name>.clip.json; the clip's name is the file's.
//
//   { "version": 1, "skeleton": "Human", "length": 0.6, "loop": true, "groundSpeed": 7,
//     "tracks": [ { "bone": "UpperLeg_L", "rotation": [[0, [-30, 0, 0]], [0.3, [30, 0, 0]]] },
//                 { "self": true, "position": [[0, [0, 0, 0]]] } ],
//     "curves": [ { "name": "Footstep", "keys": [[0, 1], [0.1, 0]] } ],
//     "events": [ { "time": 1.2, "operation": "PauseAnimatingForQTE", "argument": "Heart" } ] }
//
// Keys are [seconds, value]: positions in metres and scales as [x, y, z], rotations as Euler angles
// in degrees [x, y, z] (z, then x, then y), interpolated along the shortest arc, so neighbouring keys
// should turn less than half a turn. "skeleton", "loop" (false), "groundSpeed" (0, metres per second
// at speed 1), "tracks", "curves" and "events" may be left out. The whole file is checked: key times
// strictly increasing and within the length, bones known to the skeleton, one track per bone, events
// naming known operations with the argument they need.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationContentRules.h"

namespace sv {

inline constexpr int kAnimationFileVersion = 1;

struct AnimationClipLoad {
  std::shared_ptr<AnimationClip> Clip;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks a clip's text; `name` becomes its name. Logs nothing.
AnimationClipLoad ParseAnimationClip(std::string_view text, std::string_view fileLabel, std::string_view name,
                                     const AnimationContentRules& rules);

}  // namespace sv
