// Lane files come from content and tools: any bytes must give a network or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "traffic/LaneNetworkFile.h"
#include "traffic/LaneNetworkValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sv::Log::SetStderrEnabled(false);
  const sv::LaneNetworkLoad load =
      sv::LaneNetworkFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.lanes.json");
  // A network the reader accepts must survive the checks and a round trip.
  if (load.Network) {
    sv::LaneNetworkValidator::Check(*load.Network);
    sv::LaneNetworkFile::Parse(sv::LaneNetworkFile::ToJson(*load.Network), "again");
  }
  return 0;
}
