/*
 * Plays a decoded recording with two separate cursors, one over the frames and one over the
 * digests. Load comes first, then for each frame StartFrame, the game's own work, and FrameDone.
 * Digests are found by Time::FrameCount rather than by the frame cursor, so they only line up
 * while that counter runs as it did in the recorded run.
 */
#include "autopilot/Replayer.h"

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/ReplayInput.h"

namespace sv {

std::optional<Recording> Replayer::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("replay: cannot open " + path.string() + "; the game starts as usual");
    return std::nullopt;
  }
  // Stream buffer iterators take every byte as it is, where formatted reading would skip those
  // that look like white space.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  std::optional<Recording> recording = DecodeRecording(bytes, error);
  if (!recording) {
    Log::Error("replay: " + path.string() + " cannot be played: " + error + "; the game starts as usual");
    return std::nullopt;
  }
  if (!recording->Truncation.empty())
    Log::Warning("replay: " + path.string() + " is damaged (" + recording->Truncation +
                 "); playing what comes before");
  return recording;
}

Replayer::Replayer(Recording recording, ReplayInput& device)
    : recording(std::move(recording)), device(device) {}

float Replayer::StartFrame() {
  const InputFrame& frame = recording.Frames[next++];
  device.Queue(frame.Changes);
  return frame.DeltaTime;
}

void Replayer::FrameDone(Scene& scene) {
  const int64_t frame = Time::FrameCount();
  const auto& digests = recording.Digests;
  while (nextDigest < digests.size() && digests[nextDigest].Frame < frame) ++nextDigest;
  // With digests for frames 50 and 100, frame 51 moves past the first if it is still waiting, then
  // returns here because 100 is not due yet.
  if (nextDigest >= digests.size() || digests[nextDigest].Frame != frame) return;
  const StateDigest& recorded = digests[nextDigest++];
  ++compared;
  // Once a run has drifted, later differences mostly follow from the first, so digests are still
  // counted but no longer taken.
  if (difference) return;
  const std::string d = StateDigest::Difference(recorded, StateDigest::Take(scene));
  if (!d.empty()) difference = "frame " + std::to_string(frame) + ": " + d;
}

}  // namespace sv
