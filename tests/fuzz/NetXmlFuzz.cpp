// Road networks from outside the game: the XML reader and the importer must refuse bad bytes cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "traffic/LaneNetworkValidator.h"
#include "traffic/NetXmlImporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sv::Log::SetStderrEnabled(false);
  const sv::NetXmlImporter::Result result =
      sv::NetXmlImporter::Import(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.net.xml", "Fuzz");
  if (result.Network) sv::LaneNetworkValidator::Check(*result.Network);
  return 0;
}
