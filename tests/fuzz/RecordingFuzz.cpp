// Any bytes as a recording: refused with a reason, or read up to the damage; never a crash, and what
// is read writes back to the same records.

#include <cstddef>
#include <cstdint>
#include <string>

#include "autopilot/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto recording = sv::DecodeRecording(bytes, error);
  if (!recording) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  std::string again = sv::EncodeHeader(recording->Header);
  for (const sv::InputFrame& frame : recording->Frames) again += sv::EncodeFrame(frame);
  for (const sv::StateDigest& digest : recording->Digests) again += sv::EncodeDigest(digest);
  const auto reread = sv::DecodeRecording(again, error);
  if (!reread || reread->Frames != recording->Frames || reread->Digests != recording->Digests ||
      !reread->Truncation.empty())
    __builtin_trap();
  return 0;
}
