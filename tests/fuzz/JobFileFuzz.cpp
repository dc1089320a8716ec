// Any text as a job file: the reader gives an error line or a checked job, never crashes, and a job it
// accepts writes out to text that reads back to the same text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "missions/AmbulanceMissionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sv::AmbulanceMissionLoad load = sv::ParseAmbulanceMission(text, "fuzz", "fuzz");
  if (!load.Ok()) return 0;
  const std::string written = sv::AmbulanceMissionToJson(*load.Mission);
  const sv::AmbulanceMissionLoad again = sv::ParseAmbulanceMission(written, "again", "fuzz");
  if (!again.Ok() || sv::AmbulanceMissionToJson(*again.Mission) != written) __builtin_trap();
  return 0;
}
