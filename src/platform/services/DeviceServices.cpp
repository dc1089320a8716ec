/*
 * Handles device services on a desktop: vibration and analytics end as log lines, toasts go to the
 * installed presenter or else to the log, and web links go to a separate xdg-open process. The
 * pulse count and the presenter are kept for the whole program run.
 */
#include "platform/services/DeviceServices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"

extern char** environ;

namespace sv {
namespace {
int64_t pulses = 0;
SystemToast::Presenter presenter;

bool IsWebAddress(std::string_view url) {
  if (url.starts_with("https://"))
    url.remove_prefix(8);
  else if (url.starts_with("http://"))
    url.remove_prefix(7);
  else
    return false;
  if (url.empty()) return false;
  // The cast keeps UTF-8 bytes of 0x80 and up from comparing as negative, so they pass while
  // spaces and control characters are refused.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}
}  // namespace

void Haptics::Pulse() {
  // Every call counts, but only the one that finds the count at 0 writes the log line.
  if (pulses++ == 0) Log::Info("haptics: this device has no vibration; pulses are ignored");
}

int64_t Haptics::PulseCount() { return pulses; }

void Analytics::Event(std::string_view name, const Parameters& parameters) {
  std::string line = "analytics: ";
  line += name;
  for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
  Log::Info(line);
}

void SystemToast::Show(std::string_view text) {
  if (presenter) {
    presenter(text);
  } else {
    Log::Info(std::string("toast: ") + std::string(text));
  }
}

void SystemToast::SetPresenter(Presenter p) { presenter = std::move(p); }

bool ExternalLinks::OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("links: refused to open \"" + std::string(url) + "\": not a web address");
    return false;
  }
  std::string address(url);
  char opener[] = "xdg-open";
  // posix_spawnp takes non-const strings and finds the end of the list by the null pointer.
  char* argv[] = {opener, address.data(), nullptr};
  pid_t pid = 0;
  // The address is one argument of xdg-open: no shell ever sees it.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("links: could not start xdg-open for " + address);
    return false;
  }
  // Reap it without blocking the frame; xdg-open hands the address over and exits.
  waitpid(pid, nullptr, WNOHANG);
  return true;
}

}  // namespace sv
