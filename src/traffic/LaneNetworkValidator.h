#pragma once
// Checks a lane network as the content checker does before it is committed: the records hang together,
// no lane has zero length, every lane can be reached and left, successors start where their lane ends
// (or one map width away across a wrapping map's seam), and overlaps are listed both ways.

#include <string>
#include <vector>

#include "traffic/LaneNetworkFile.h"

namespace sv {

class LaneNetworkValidator {
 public:
  /// One line per fault ("road 12 lane 3: leads nowhere"); empty when the network is sound. At most
  /// `limit` lines, the last saying how many more there were.
  static std::vector<std::string> Check(const LaneNetwork& network, size_t limit = 50);
};

}  // namespace sv
