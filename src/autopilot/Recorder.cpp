#include "autopilot/Recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace sv {

std::unique_ptr<Recorder> Recorder::Create(const std::filesystem::path& path, const RecordingHeader& header) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Log::Error("recording: cannot write " + path.string() + " (" + std::strerror(errno) +
               "); the run is not recorded");
    return nullptr;
  }
  std::unique_ptr<Recorder> recorder(new Recorder(file));
  recorder->Write(EncodeHeader(header));
  return recorder;
}

Recorder::~Recorder() { std::fclose(file); }

void Recorder::Write(const std::string& bytes) {
  if (failed) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    failed = true;  // a full disk ends the recording, not the game
    Log::Error(std::string("recording: writing failed (") + std::strerror(errno) +
               "); the rest is not recorded");
  }
}

void Recorder::FrameDone(Scene& scene, float deltaTime) {
  pending.DeltaTime = deltaTime;
  Write(EncodeFrame(pending));
  pending.Changes.clear();
  simulated += deltaTime;
  // Frame times in float add up a hair short of the whole second they make: the frame that ends
  // nearest the second takes the digest.
  const double slack = 0.5 * deltaTime;
  if (simulated + slack < nextDigest) return;
  while (nextDigest <= simulated + slack) nextDigest += 1.0;
  Write(EncodeDigest(StateDigest::Take(scene)));
}

}  // namespace sv
