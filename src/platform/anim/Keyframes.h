#pragma once
// Keyframes of one animated value and their sampling. Keys are sorted by strictly increasing time
// (the content check guarantees it). Between two keys a value is interpolated linearly (rotations
// along the shortest arc); before the first key it holds the first value, after the last the last.

#include <span>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

struct FloatKey {
  float Time = 0.0f;  ///< Seconds from the start of the clip.
  float Value = 0.0f;
};

struct Vector3Key {
  float Time = 0.0f;
  Vector3 Value;
};

struct RotationKey {
  float Time = 0.0f;
  Quaternion Value;
};

/// The value at `time` seconds. An empty span gives the zero value (identity rotation).
float SampleKeys(std::span<const FloatKey> keys, float time);
Vector3 SampleKeys(std::span<const Vector3Key> keys, float time);
Quaternion SampleKeys(std::span<const RotationKey> keys, float time);

}  // namespace sv
