#pragma once
// Opening a web page in the player's browser.

#include <string_view>

namespace sv {

/// Opens `url` with the system (xdg-open on a Linux desktop, through SDL). Only http:// and https://
/// addresses without spaces or control characters are opened; anything else is refused with a log
/// line. The address reaches the opener as one argument, never through a shell. Returns whether the
/// opener was started. Main thread; returns at once.
bool OpenUrl(std::string_view url);

}  // namespace sv
