#pragma once
// Decodes the frames of one animated ad picture (an APNG in the cache folder) a step at a time, so the
// frame loop keeps going: each step reads the file, decodes or loads one frame, or finishes. Decoded
// frames are cached as plain PNG files ("IAS_<name>_frame_<n>.png") and loaded from there next time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "houseads/IASTextureData.h"
#include "platform/image/ApngDecoder.h"
#include "platform/image/Image.h"

namespace sv {

class IASCacheFolder;

class AnimatedAdDecoder {
 public:
  /// `fileName` is the ad's fileName (without "IAS_"). `folder` must outlive the decoder.
  AnimatedAdDecoder(IASCacheFolder& folder, std::string fileName, ImageLimits limits, bool compressLoadedTextures);

  /// Does the next piece of work; false once there is nothing left (then see Succeeded and Frames).
  bool Step();
  /// Every frame was decoded or loaded.
  bool Succeeded() const { return state == State::Done; }
  std::vector<IASAnimatedFrameData>& Frames() { return frames; }

 private:
  enum class State { Open, LoadFrames, DecodeFrames, Done, Failed };
  void Open();
  void LoadFrame();
  void DecodeFrame();
  void StartDecoding();
  std::string FilePath() const;
  void Fail();

  IASCacheFolder& folder;
  std::string fileName;
  ImageLimits limits;
  bool compress;
  State state = State::Open;
  std::optional<ApngDecoder> decoder;
  std::vector<double> delays;
  std::vector<IASAnimatedFrameData> frames;
};

}  // namespace sv
