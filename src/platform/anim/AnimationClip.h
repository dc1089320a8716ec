#pragma once
// One authored animation: keyframed local transforms of named bones (or of the animated object
// itself), named float curves and events at set times. Clips are content (content/anim/*.clip.json),
// shared read-only between every animator that plays them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Keyframes.h"

namespace sv {

/// A local transform: what a clip says about one bone at one moment.
struct LocalPose {
  Vector3 Position;
  Quaternion Rotation;
  Vector3 Scale = Vector3::one();
};

/// Which parts of a LocalPose a track (or a controller binding) drives.
enum PoseChannel : unsigned { ChannelPosition = 1u, ChannelRotation = 2u, ChannelScale = 4u };

struct AnimationTrack {
  /// The bone's name; empty for the animated object itself.
  std::string Bone;
  std::vector<Vector3Key> Position;
  std::vector<RotationKey> Rotation;
  std::vector<Vector3Key> Scale;

  /// The PoseChannel bits this track has keys for.
  unsigned Channels() const;
  /// Writes the channels this track has into `pose` at clip time `time` (seconds).
  void Sample(float time, LocalPose& pose) const;
};

struct FloatCurve {
  std::string Name;
  std::vector<FloatKey> Keys;
};

/// Calls the operation named `Operation` on a component of the animated object when playback reaches
/// `Time`; operations that take text get `Argument`.
struct AnimationEvent {
  float Time = 0.0f;
  std::string Operation;
  std::string Argument;
  bool HasArgument = false;
};

struct AnimationClip {
  std::string Name;
  /// The skeleton whose bones the tracks name; empty when the clip animates plain named objects.
  std::string Skeleton;
  /// Seconds, above 0.
  float Length = 1.0f;
  bool Loop = false;
  /// Metres per second the figure travels at playback speed 1 so that its feet do not slide (0: it
  /// stays in place).
  float GroundSpeed = 0.0f;
  std::vector<AnimationTrack> Tracks;
  std::vector<FloatCurve> Curves;
  /// Sorted by time.
  std::vector<AnimationEvent> Events;

  /// Clip time for a playing time that only grows: a looping clip wraps into [0, Length), another
  /// holds at Length once it has played through.
  float LocalTime(double playTime) const;
  /// Index into Tracks, or -1.
  int FindTrack(std::string_view bone) const;
  const FloatCurve* FindCurve(std::string_view name) const;
};

}  // namespace sv
