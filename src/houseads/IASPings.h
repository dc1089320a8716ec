#pragma once
// Impression and click reports to the house-ad server. A report succeeds when its transfer completes
// with HTTP status 200; a failed one is counted per address and sent again by RetryFailedPings.

#include <map>
#include <string>
#include <vector>

#include "platform/net/WebRequest.h"

namespace sv {

class WebClient;

class IASPings {
 public:
  /// Sends one report of `url`; with `advancedLogging` the request is logged.
  void Send(WebClient& client, const std::string& url, bool advancedLogging);
  /// Sends, for every failed address, as many requests as it failed. Nothing while a retry runs.
  void RetryFailedPings(WebClient& client);
  /// Finishes the reports whose transfers ended; call after the client's Poll, once per frame.
  void Update();
  /// Reports in flight.
  int ActivePings() const { return static_cast<int>(inFlight.size()); }
  /// Address → failed reports waiting for a retry.
  const std::map<std::string, int>& FailedPingURLs() const { return failed; }
  /// Drops every report in flight (their transfers are abandoned); the failed counts stay.
  void Clear() { inFlight.clear(); }

 private:
  struct Ping {
    WebRequest request;
    std::string url;
    bool retry;
  };
  std::vector<Ping> inFlight;
  std::map<std::string, int> failed;
};

}  // namespace sv
