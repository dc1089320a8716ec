#pragma once
// What a recording writes once a simulated second to prove that a replay follows it: the player's
// pose, the vehicle's speed and the state of the jobs, each value kept to the bit. A replay takes
// the same digest at the same frame and compares.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class Scene;

struct StateDigest {
  /// The frame after which it was taken (Time::FrameCount, the first frame is 1).
  int64_t Frame = 0;
  /// The bits of each field, in the order of FieldNames().
  std::vector<uint32_t> Values;

  /// The fields' names ("vehicle.x", "fire.jobState", ...), the same for every digest of this build.
  static const std::vector<std::string_view>& FieldNames();
  /// Reads the running game of `scene`; fields of managers that are missing read 0. Call between frames.
  static StateDigest Take(Scene& scene);
  /// Empty when both hold the same bits; else names the first field that differs with both values.
  static std::string Difference(const StateDigest& recorded, const StateDigest& replayed);

  bool operator==(const StateDigest&) const = default;
};

}  // namespace sv
