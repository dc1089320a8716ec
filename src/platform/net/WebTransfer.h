#pragma once
// The state of one transfer, shared by a WebRequest and its client. Only the network layer sees it.

#include <curl/curl.h>

#include <cstddef>
#include <string>

namespace sv::detail {

struct WebTransfer {
  std::string url;
  double timeoutSeconds = 0.0;
  size_t maxBytes = 0;
  CURL* easy = nullptr;  // set while the transfer runs
  bool done = false;
  bool abandoned = false;
  bool succeeded = false;
  bool tooLarge = false;
  long status = 0;
  std::string error;
  std::string body;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace sv::detail
