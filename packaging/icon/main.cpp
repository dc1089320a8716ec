// sirenvale-icon SIZE FILE: writes the game's icon as a SIZE × SIZE PNG (the build makes the sizes the
// desktop looks for).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "IconPainter.h"
#include "platform/render/PngWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sirenvale-icon SIZE FILE.png\n");
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || size < 16 || size > 1024) {
    std::fprintf(stderr, "sirenvale-icon: the size must be a whole number of pixels from 16 to 1024\n");
    return 2;
  }
  const int pixels = static_cast<int>(size);
  return sv::PngWriter::Write(argv[2], pixels, pixels, sv::PaintIcon(pixels)) ? 0 : 1;
}
