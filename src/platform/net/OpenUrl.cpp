/*
 * Checks an address before handing it to SDL, and logs one line whatever the outcome.
 */
#include "platform/net/OpenUrl.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace sv {

bool OpenUrl(std::string_view url) {
  const bool web = (url.starts_with("https://") && url.size() > 8) || (url.starts_with("http://") && url.size() > 7);
  // Without the cast, bytes above 0x7F would be negative where char is signed and count as control
  // characters.
  const bool clean =
      std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
  const std::string address(url);
  if (!web || !clean) {
    std::string shown = address.substr(0, 200);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';  // one line in the log, whatever came in
    Log::Warning("net: refused to open \"" + shown + "\": not a web address");
    return false;
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Warning("net: could not open " + address + ": " + SDL_GetError());
    return false;
  }
  Log::Info("net: opened " + address);
  return true;
}

}  // namespace sv
