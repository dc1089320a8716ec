#pragma once
// Writes a run as it is played: the header first, then after every frame the input changes it took,
// and once a simulated second the state digest. Each record is flushed as it is written, so a run that
// dies still leaves a file that replays up to there.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "autopilot/Recording.h"

namespace sv {

class Scene;

class Recorder final : public DeviceChangeListener {
 public:
  /// Null, with one log line, when `path` cannot be written.
  static std::unique_ptr<Recorder> Create(const std::filesystem::path& path, const RecordingHeader& header);
  ~Recorder() override;

  void ChangeFed(const DeviceChange& change) override { pending.Changes.push_back(change); }
  /// After each frame of `deltaTime` seconds: writes the frame, and a digest when a second has passed.
  void FrameDone(Scene& scene, float deltaTime);

 private:
  explicit Recorder(std::FILE* file) : file(file) {}
  void Write(const std::string& bytes);

  std::FILE* file;
  InputFrame pending;
  double simulated = 0.0;
  double nextDigest = 1.0;
  bool failed = false;
};

}  // namespace sv
