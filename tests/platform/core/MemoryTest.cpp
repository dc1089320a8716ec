#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Memory.h"

namespace sv {
namespace {

double ResidentMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

void* Touched(std::size_t bytes) {
  void* block = std::malloc(bytes);
  std::memset(block, 1, bytes);
  return block;
}

// A big block freed first (as sound synthesis frees its scratch) makes glibc keep the next big
// buffers in the heap; a small block still in use above them pins them there once they are freed.
TEST(Memory, BigBuffersFreedAfterABigFreeGoBackToTheSystem) {
  Memory::HandBackLargeBlocks();
  std::free(Touched(8 << 20));
  const double before = ResidentMb();
  std::vector<void*> buffers;
  for (int i = 0; i < 64; ++i) buffers.push_back(Touched(512 << 10));
  void* pin = Touched(32 << 10);  // below either size, so from the heap's top
  EXPECT_GT(ResidentMb() - before, 24.0) << "the buffers were made resident";
  for (void* buffer : buffers) std::free(buffer);
  EXPECT_LT(ResidentMb() - before, 4.0);
  std::free(pin);
}

}  // namespace
}  // namespace sv
