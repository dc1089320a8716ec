/*
 * Formats numbers through 64-byte stack buffers; snprintf cuts longer text off instead of
 * overrunning.
 */
#include "vehicles/VehicleFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sv {

std::string FormatFixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string FormatGeneral(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so its end pointer sets the length.
  return std::string(buffer, result.ptr);
}

std::string FormatHoursMinutes(double seconds) {
  const long long total = seconds > 0.0 ? static_cast<long long>(std::floor(seconds)) : 0;
  char buffer[64];
  // 3725 seconds give "01 Hours 02 Minutes".
  std::snprintf(buffer, sizeof buffer, "%02lld Hours %02lld Minutes", total / 3600, (total / 60) % 60);
  return buffer;
}

}  // namespace sv
