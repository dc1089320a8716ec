#pragma once
// The device services the game only touches: vibration, analytics, system toasts and opening a web
// page. A desktop has no vibration and no analytics backend, so those are written to the log; system
// toasts are shown by whatever presenter the game installs (its on-screen toast panel).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sv {

namespace Haptics {
/// A short vibration. Desktops have none: counted, and said once in the log.
void Pulse();
/// Pulses asked for since start-up (tests).
int64_t PulseCount();
}  // namespace Haptics

namespace Analytics {
using Parameters = std::vector<std::pair<std::string, std::string>>;
/// Records an analytics event; here a log line "analytics: <name> key=value ...".
void Event(std::string_view name, const Parameters& parameters = {});
}  // namespace Analytics

namespace SystemToast {
using Presenter = std::function<void(std::string_view text)>;
/// Shows a short system message; without a presenter it goes to the log.
void Show(std::string_view text);
/// Installs the on-screen presenter (empty: back to the log).
void SetPresenter(Presenter presenter);
}  // namespace SystemToast

namespace ExternalLinks {
/// Opens `url` in the system browser without a shell in between. Only http and https addresses are
/// opened; anything else is refused with a log line. Returns whether the browser was started.
bool OpenUrl(std::string_view url);
}  // namespace ExternalLinks

}  // namespace sv
