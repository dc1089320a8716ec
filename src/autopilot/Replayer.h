#pragma once
// Plays a recording back: before each frame it hands the frame's input changes to the replay device
// and gives the frame's time; after it, where the recording holds a digest, it takes the same digest
// and remembers the first frame that differs.

#include <filesystem>
#include <optional>
#include <string>

#include "autopilot/Recording.h"

namespace sv {

class ReplayInput;
class Scene;

class Replayer {
 public:
  /// Reads `path`. Nothing, with one log line, when it is not a recording this game can play; a file
  /// cut short plays up to the cut, after one log line.
  static std::optional<Recording> Load(const std::filesystem::path& path);

  Replayer(Recording recording, ReplayInput& device);

  const RecordingHeader& Header() const { return recording.Header; }
  bool HasFrames() const { return next < recording.Frames.size(); }
  int FrameCount() const { return static_cast<int>(recording.Frames.size()); }
  /// Queues the next frame's changes; its time in seconds. Only while HasFrames.
  float StartFrame();
  /// Compares the digest recorded for the frame just played, if any.
  void FrameDone(Scene& scene);

  int DigestsCompared() const { return compared; }
  /// The first difference ("frame 812: vehicle.x was ..., is ..."), or nothing.
  const std::optional<std::string>& FirstDifference() const { return difference; }

 private:
  Recording recording;
  ReplayInput& device;
  size_t next = 0;
  size_t nextDigest = 0;
  int compared = 0;
  std::optional<std::string> difference;
};

}  // namespace sv
