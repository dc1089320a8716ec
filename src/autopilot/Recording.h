#pragma once
// A recorded run: what starts it (the seed, the options that shape the game) and every frame's input,
// with a state digest once a simulated second to check a replay against. Stored in a small versioned
// binary format, little-endian:
//
//   "SVREC" version:u8   seed:u64 frameTime:f32 width:i32 height:i32 autostart:u8
//   then records, each a tag byte:  'F' a frame   'D' a digest
//
// A file cut short keeps the records before the cut (a run that crashed still replays up to there).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/InputFrame.h"
#include "autopilot/StateDigest.h"

namespace sv {

struct RecordingHeader {
  static constexpr uint8_t kVersion = 1;
  uint64_t Seed = 1;
  float FrameTime = 0.02f;  ///< seconds; the headless frame time of the recorded run
  int32_t Width = 1280;     ///< pixels; finger positions are read against this frame size
  int32_t Height = 720;
  bool Autostart = false;

  bool operator==(const RecordingHeader&) const = default;
};

struct Recording {
  RecordingHeader Header;
  std::vector<InputFrame> Frames;
  std::vector<StateDigest> Digests;  ///< by rising Frame
  /// Set when the file ended inside a record: why, and the records before it are kept.
  std::string Truncation;
};

/// The bytes of the header / of one record, to append in this order.
std::string EncodeHeader(const RecordingHeader& header);
std::string EncodeFrame(const InputFrame& frame);
std::string EncodeDigest(const StateDigest& digest);

/// Reads a whole file's bytes. Nothing, with `error` saying why, when it is not a recording of this
/// version; a cut-off end leaves what came before, with Truncation set.
std::optional<Recording> DecodeRecording(std::string_view bytes, std::string& error);

}  // namespace sv
