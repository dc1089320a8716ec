#pragma once
// HTTPS GET requests for the game's few downloads, on libcurl's multi interface: Get only queues a
// request, Poll (once per frame, from the main thread) moves every transfer on without ever waiting,
// so a slow or unreachable server costs the frame nothing. No threads of the game's own.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/WebRequest.h"

namespace sv {

struct WebClientSettings {
  /// A PEM file of the certificates to trust; empty trusts the system's store. Peers and host names
  /// are always verified.
  std::string CaFile;
  /// Redirects followed per request, each only to another https:// address.
  int MaxRedirects = 3;
  /// Whole transfer, seconds (real time).
  double TimeoutSeconds = 20.0;
  /// Connecting, TLS handshake included, seconds.
  double ConnectTimeoutSeconds = 10.0;
  /// Bodies larger than this are aborted: at once when the Content-Length says so, otherwise as soon
  /// as the bytes received pass it.
  size_t MaxBodyBytes = 8u << 20;
  /// Transfers running at once; later ones wait their turn.
  int MaxConcurrent = 4;
  /// Reachability also asks that a network interface other than loopback is up (off for tests whose
  /// server is on loopback).
  bool RequireNetworkInterface = true;
  std::string UserAgent = "Sirenvale/1.0";
};

/// Per-request overrides; 0 keeps the client's setting.
struct WebRequestOptions {
  double TimeoutSeconds = 0.0;
  size_t MaxBodyBytes = 0;
};

class WebClient {
 public:
  explicit WebClient(WebClientSettings settings = {});
  /// Abandons every transfer still running.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  /// Queues a GET of `url`. Only https:// addresses without spaces or control characters are fetched;
  /// any other is refused at once (the request is done, failed, with the reason). Never blocks.
  WebRequest Get(std::string_view url, const WebRequestOptions& options = {});
  /// Moves the transfers on and finishes those that ended. Call once per frame; never blocks.
  void Poll();
  /// A cheap guess that never blocks: false while no network interface is up (see the settings) or
  /// since a request failed to resolve or reach its server, until a later one reaches one.
  bool IsInternetReachable() const;
  /// Requests queued or running.
  int ActiveCount() const;
  const WebClientSettings& Settings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace sv
