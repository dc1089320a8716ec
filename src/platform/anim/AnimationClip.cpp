/*
 * Answers playback questions about a clip: which channels a track drives, its pose at a time,
 * where a playing time falls in the clip, and which track or curve has a name.
 */
#include "platform/anim/AnimationClip.h"

#include <cmath>

namespace sv {

unsigned AnimationTrack::Channels() const {
  return (Position.empty() ? 0u : ChannelPosition) | (Rotation.empty() ? 0u : ChannelRotation) |
         (Scale.empty() ? 0u : ChannelScale);
}

void AnimationTrack::Sample(float time, LocalPose& pose) const {
  if (!Position.empty()) pose.Position = SampleKeys(Position, time);
  if (!Rotation.empty()) pose.Rotation = SampleKeys(Rotation, time);
  if (!Scale.empty()) pose.Scale = SampleKeys(Scale, time);
}

float AnimationClip::LocalTime(double playTime) const {
  if (playTime <= 0.0) return 0.0f;
  if (!Loop) return playTime >= Length ? Length : static_cast<float>(playTime);
  // Wrapped in double so that a long playing time keeps its fraction. With a Length of 2, a
  // playing time of 5 gives 1.
  const double wrapped = std::fmod(playTime, static_cast<double>(Length));
  return static_cast<float>(wrapped);
}

int AnimationClip::FindTrack(std::string_view bone) const {
  for (size_t i = 0; i < Tracks.size(); ++i)
    if (Tracks[i].Bone == bone) return static_cast<int>(i);
  return -1;
}

const FloatCurve* AnimationClip::FindCurve(std::string_view name) const {
  for (const FloatCurve& curve : Curves)
    if (curve.Name == name) return &curve;
  return nullptr;
}

}  // namespace sv
