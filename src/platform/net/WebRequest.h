#pragma once
// One HTTPS GET made by a WebClient: in flight until the client's Poll finishes it, then its status,
// its body (as text or bytes) or the reason it failed.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace sv {

namespace detail {
struct WebTransfer;
}

/// Move-only. Destroying a request that is still running (or calling Cancel) abandons it: the client
/// drops the transfer at its next Poll and nothing is delivered. Main-thread use, like its client.
class WebRequest {
 public:
  WebRequest();
  ~WebRequest();
  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  /// Made by a client (a default-constructed request is empty and never done).
  bool IsValid() const { return transfer != nullptr; }
  /// Finished, successfully or not; the results below are final from then on.
  bool IsDone() const;
  /// The transfer completed without a transport fault, whatever the HTTP status. False until done.
  bool Succeeded() const;
  /// The last HTTP status received (after redirects), 0 when none was.
  long StatusCode() const;
  /// Why the transfer failed ("" when it succeeded or is running).
  const std::string& Error() const;
  /// The body received, as text (bytes as they came; nothing is checked or converted).
  const std::string& Text() const;
  /// The same body as bytes.
  std::span<const uint8_t> Bytes() const;
  /// The address asked for.
  const std::string& Url() const;
  /// Abandons the transfer (no-op when done or empty).
  void Cancel();

 private:
  friend class WebClient;
  explicit WebRequest(std::shared_ptr<detail::WebTransfer> transfer);
  std::shared_ptr<detail::WebTransfer> transfer;
};

}  // namespace sv
