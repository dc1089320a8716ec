#pragma once
// Number texts of the vehicle screens.

#include <string>

namespace sv {

/// `value` with exactly `decimals` decimals ("3.46").
std::string FormatFixed(double value, int decimals);
/// The shortest text that reads back as the same float ("3.456", "0.5", "12").
std::string FormatGeneral(float value);
/// Whole hours and minutes of a span of seconds, as "HH Hours MM Minutes" with at least two digits each;
/// negative spans read as 00.
std::string FormatHoursMinutes(double seconds);

}  // namespace sv
