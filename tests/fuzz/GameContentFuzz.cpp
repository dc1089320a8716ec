// Any text as the button table or the vehicle roster: each either gives a whole, usable table with no
// error or an error line and nothing at all, never half of one and never a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/ButtonMapFile.h"
#include "vehicles/VehicleRoster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sv::ButtonMapLoad map = sv::ParseButtonMap(text, "fuzz");
  if (map.Ok() == map.Map.empty()) __builtin_trap();
  for (const sv::ButtonMapping& mapping : map.Map)
    for (int c = 0; c < sv::kButtonMapColumnCount; ++c)
      if (mapping.AxisIdsOf(static_cast<sv::ButtonMapColumn>(c)).size() !=
          mapping.AxesOf(static_cast<sv::ButtonMapColumn>(c)).size())
        __builtin_trap();  // an accepted table resolves every axis it names
  const sv::VehicleRosterLoad roster = sv::ParseVehicleRoster(text, "fuzz");
  if (roster.Ok() == roster.Vehicles.empty()) __builtin_trap();
  if (roster.Vehicles.size() > static_cast<size_t>(sv::kMaxRosterVehicles)) __builtin_trap();
  return 0;
}
