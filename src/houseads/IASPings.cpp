/*
 * Sends reports and keeps count of the ones that failed. Send and RetryFailedPings put requests in
 * flight, and Update collects the finished ones and adjusts the counts.
 */
#include "houseads/IASPings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/net/WebClient.h"

namespace sv {

void IASPings::Send(WebClient& client, const std::string& url, bool advancedLogging) {
  if (advancedLogging) Log::Info("IAS ping - " + url);
  inFlight.push_back({client.Get(url), url, false});
}

void IASPings::RetryFailedPings(WebClient& client) {
  // The counts drop only as retries finish, so a second round started now would send the same
  // failures twice.
  if (std::any_of(inFlight.begin(), inFlight.end(), [](const Ping& p) { return p.retry; })) return;
  for (const auto& [url, count] : failed)
    for (int i = 0; i < count; ++i) inFlight.push_back({client.Get(url), url, true});
}

void IASPings::Update() {
  for (size_t i = 0; i < inFlight.size();) {
    Ping& ping = inFlight[i];
    if (!ping.request.IsDone()) {
      ++i;
      continue;
    }
    const bool ok = ping.request.Succeeded() && ping.request.StatusCode() == 200;
    if (!ping.retry) {
      if (!ok) {
        Log::Warning("Ping failed, it will retry soon: " + ping.url);
        ++failed[ping.url];
      }
    } else if (ok) {
      // Each success pays off one failure. From a count of 2, one success and one failed retry
      // leave 1, which the next round sends.
      auto it = failed.find(ping.url);
      if (it != failed.end() && --it->second <= 0) {
        failed.erase(it);
        Log::Info("Successful response retrying URL ping - " + ping.url);
      }
    } else {
      Log::Warning("Invalid response retrying URL ping - " + ping.url +
                   " response code: " + std::to_string(ping.request.StatusCode()));
    }
    // The next ping moves into slot i, so i stays put.
    inFlight.erase(inFlight.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace sv
