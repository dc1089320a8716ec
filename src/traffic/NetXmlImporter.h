#pragma once
// Reads a road network in the reference simulator's network format (.net.xml) as a lane network: every
// car lane of an ordinary edge becomes a lane (long or winding ones in a few stretches, each one road),
// the internal lanes of a junction become the junction road's paths, connections become successor
// links, and the foes of each junction's requests become overlaps. Lanes only people or bicycles use are
// left out. Coordinates: the file's x and y are our x and z, its z our height, centred on the middle of
// the network's bounds. Speeds in the file are not used: the runtime has one speed limit.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "traffic/LaneNetworkFile.h"

namespace sv {

class NetXmlImporter {
 public:
  struct Result {
    std::optional<LaneNetwork> Network;
    /// Empty on success; otherwise one line naming the file, the place and the fault.
    std::string Error;
    /// Parts that could not be used, one line each.
    std::vector<std::string> Warnings;
  };
  /// Imports a network from text; `mapName` names the result.
  static Result Import(std::string_view text, std::string_view label, std::string_view mapName);
  /// Reads and imports a file; logs the error (and a count of warnings) once.
  static Result ImportFile(const std::filesystem::path& file);
};

}  // namespace sv
