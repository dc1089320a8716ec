// Any text as a map's layout, road graph or places file (the first byte picks which): the reader
// returns an error line or a map, never crashes, and a map it accepts writes out to a file that reads
// back to the same text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/CityLayoutFile.h"
#include "maps/MapPlacesFile.h"
#include "maps/RoadGraphFile.h"

namespace {

template <class Parse, class Write>
void RoundTrip(std::string_view text, Parse parse, Write write) {
  const auto first = parse(text, "fuzz");
  if (!first.Ok()) return;
  const std::string written = write(first);
  const auto second = parse(written, "again");
  if (!second.Ok() || write(second) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      RoundTrip(text, sv::ParseCityLayout, [](const sv::CityLayoutLoad& l) { return sv::CityLayoutToJson(*l.Layout); });
      break;
    case 1:
      RoundTrip(text, sv::ParseRoadGraph, [](const sv::RoadGraphLoad& l) { return sv::RoadGraphToJson(*l.Graph); });
      break;
    default:
      RoundTrip(text, sv::ParseMapPlaces, [](const sv::MapPlacesLoad& l) { return sv::MapPlacesToJson(*l.Places); });
      break;
  }
  return 0;
}
