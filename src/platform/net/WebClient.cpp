/*
 * Drives HTTPS downloads through one libcurl multi handle. Get puts a transfer in `waiting`; Poll
 * moves it to `running` as slots free up, lets libcurl work, and has Finish record the outcome.
 * The transfer object is shared with the WebRequest handed to the caller, which is how results get
 * out. libcurl holds raw pointers into that object, so a transfer must stay in `running` until
 * Drop has released its handle.
 */
#include "platform/net/WebClient.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/net/WebTransfer.h"

namespace sv {
namespace {

using detail::WebTransfer;

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

bool IsFetchable(std::string_view url) {
  if (!url.starts_with("https://") || url.size() == 8) return false;
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

bool HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: let the request find out
  bool found = false;
  for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // Entries without an address are skipped. One interface that is up, running, not loopback and
    // has an IPv4 or IPv6 address is enough.
    found = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) &&
            (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

// libcurl calls this once per received chunk. The body never exceeds maxBytes, so the subtraction
// cannot wrap: with a limit of 100 and 90 bytes held, 10 more are taken and 11 are refused.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  const size_t bytes = size * count;
  if (bytes > t->maxBytes - t->body.size()) {
    // libcurl reports the abort only as a write error; this flag lets Finish name the real cause.
    t->tooLarge = true;
    return 0;  // anything but `bytes` aborts the transfer
  }
  t->body.append(data, bytes);
  return bytes;
}

}  // namespace

struct WebClient::Impl {
  WebClientSettings settings;
  CURLM* multi = nullptr;
  std::deque<std::shared_ptr<WebTransfer>> waiting;
  // Keeps each transfer alive while libcurl holds pointers to it.
  std::vector<std::shared_ptr<WebTransfer>> running;
  bool lastFailedToConnect = false;

  void Start(const std::shared_ptr<WebTransfer>& t);
  void Finish(WebTransfer& t, CURLcode result);
  void Drop(WebTransfer& t);
};

WebClient::WebClient(WebClientSettings settings) : impl(std::make_unique<Impl>()) {
  // Set up once, by the first client, before any other libcurl call here, and torn down at program
  // exit rather than with a client.
  static CurlGlobal global;
  impl->settings = std::move(settings);
  impl->multi = curl_multi_init();
}

WebClient::~WebClient() {
  // Requests may outlive the client: they end as cancelled rather than running forever.
  const auto cancel = [](WebTransfer& t) {
    t.done = true;
    t.error = "cancelled";
    t.body.clear();
  };
  for (auto& t : impl->running) {
    // Handles must leave the multi handle before curl_multi_cleanup below.
    impl->Drop(*t);
    cancel(*t);
  }
  for (auto& t : impl->waiting) cancel(*t);
  curl_multi_cleanup(impl->multi);
}

const WebClientSettings& WebClient::Settings() const { return impl->settings; }

int WebClient::ActiveCount() const { return static_cast<int>(impl->waiting.size() + impl->running.size()); }

// Only a hint: Get does not consult it, so requests still go out after a failure and a later one
// can clear the flag.
bool WebClient::IsInternetReachable() const {
  if (impl->lastFailedToConnect) return false;
  return !impl->settings.RequireNetworkInterface || HasNetworkInterface();
}

WebRequest WebClient::Get(std::string_view url, const WebRequestOptions& options) {
  auto t = std::make_shared<WebTransfer>();
  t->url = std::string(url);
  t->timeoutSeconds = options.TimeoutSeconds > 0.0 ? options.TimeoutSeconds : impl->settings.TimeoutSeconds;
  t->maxBytes = options.MaxBodyBytes > 0 ? options.MaxBodyBytes : impl->settings.MaxBodyBytes;
  // A refused request enters neither list; the caller gets it back already done.
  if (!IsFetchable(url)) {
    t->done = true;
    t->error = "refused: only https:// addresses are fetched";
  } else {
    impl->waiting.push_back(t);
  }
  return WebRequest(std::move(t));
}

// Either puts the transfer in `running` with a live handle, or marks it done with an error and
// leaves it out of the list.
void WebClient::Impl::Start(const std::shared_ptr<WebTransfer>& t) {
  CURL* easy = curl_easy_init();
  if (!easy) {
    t->done = true;
    t->error = "out of memory";
    return;
  }
  curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
  // Lets Poll find the transfer again from the bare handle in a completion message.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.MaxRedirects));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.CaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.CaFile.c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t->timeoutSeconds * 1000.0));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.ConnectTimeoutSeconds * 1000.0));
  // Catches only a size the server announces; OnBody enforces the same limit on the bytes that
  // arrive.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  // The buffer must outlive the handle, so it lives in the transfer.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.UserAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Dropping a transfer whose name lookup still runs must not wait for the resolver thread.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    t->done = true;
    t->error = "the transfer could not be started";
    return;
  }
  t->easy = easy;
  running.push_back(t);
}

// Removes the handle from the multi before freeing it, as libcurl requires. Clearing the pointer
// makes a second call do nothing.
void WebClient::Impl::Drop(WebTransfer& t) {
  if (!t.easy) return;
  curl_multi_remove_handle(multi, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

void WebClient::Impl::Finish(WebTransfer& t, CURLcode result) {
  // Status and connect time must be read before Drop frees the handle.
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
  curl_off_t connectMicros = 0;
  curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connectMicros);
  // CURLE_OK means the exchange completed, not that the page was found: a 404 also lands here,
  // with its code in `status`.
  if (result == CURLE_OK) {
    t.succeeded = true;
  } else if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    t.error = "the response is larger than " + std::to_string(t.maxBytes) + " bytes";
    t.body.clear();
  } else {
    t.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    t.body.clear();
  }
  // A timeout counts as unreachable only if no connection was made and no status came back. A
  // server that connects but answers too slowly leaves the client reachable.
  const bool noServer = result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_RESOLVE_PROXY ||
                        result == CURLE_COULDNT_CONNECT ||
                        (result == CURLE_OPERATION_TIMEDOUT && connectMicros == 0 && t.status == 0);
  lastFailedToConnect = noServer;
  Drop(t);
  t.done = true;
}

void WebClient::Poll() {
  Impl& m = *impl;
  // Abandoned requests go first, so they free their slots for waiting ones in this same call.
  std::erase_if(m.waiting, [](const auto& t) { return t->abandoned; });
  std::erase_if(m.running, [&](const auto& t) {
    if (t->abandoned) m.Drop(*t);
    return t->abandoned;
  });
  // At least one slot is kept even if MaxConcurrent is 0 or negative, so the queue cannot stall. A
  // transfer that fails to start takes no slot, and the loop goes on to the next.
  while (!m.waiting.empty() && static_cast<int>(m.running.size()) < std::max(1, m.settings.MaxConcurrent)) {
    auto t = std::move(m.waiting.front());
    m.waiting.pop_front();
    m.Start(t);
  }
  if (m.running.empty()) return;

  int stillRunning = 0;
  // Does whatever can be done without blocking, then returns.
  curl_multi_perform(m.multi, &stillRunning);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(m.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* t = static_cast<WebTransfer*>(owner);
    // Copied first, because Finish removes the handle and the message is no longer valid after
    // that.
    const CURLcode result = message->data.result;
    m.Finish(*t, result);
  }
  // Erased only after the message loop, since `running` is what keeps the transfers alive while
  // Finish works on them.
  std::erase_if(m.running, [](const auto& t) { return t->done; });
}

}  // namespace sv
