/*
 * Gives access to a transfer whose state is shared with the client that runs it. Status, success
 * and text are held back until the transfer is done, and an empty request answers with zero, false
 * or an empty string.
 */
#include "platform/net/WebRequest.h"

#include "platform/net/WebTransfer.h"

namespace sv {

namespace {
const std::string empty;
}

WebRequest::WebRequest() = default;
WebRequest::WebRequest(std::shared_ptr<detail::WebTransfer> t) : transfer(std::move(t)) {}
WebRequest::~WebRequest() { Cancel(); }
WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // The old transfer has to be marked abandoned before its pointer is overwritten. The self
    // check keeps a self-move from cancelling the request's own transfer.
    Cancel();
    transfer = std::move(other.transfer);
  }
  return *this;
}

bool WebRequest::IsDone() const { return transfer && transfer->done; }
bool WebRequest::Succeeded() const { return transfer && transfer->done && transfer->succeeded; }
long WebRequest::StatusCode() const { return transfer && transfer->done ? transfer->status : 0; }
const std::string& WebRequest::Error() const { return transfer ? transfer->error : empty; }
const std::string& WebRequest::Text() const { return transfer && transfer->done ? transfer->body : empty; }
const std::string& WebRequest::Url() const { return transfer ? transfer->url : empty; }

std::span<const uint8_t> WebRequest::Bytes() const {
  const std::string& body = Text();
  return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

void WebRequest::Cancel() {
  if (transfer && !transfer->done) transfer->abandoned = true;
  transfer.reset();
}

}  // namespace sv
