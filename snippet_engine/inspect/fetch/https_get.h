#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "utils/threads/runtime.h"

namespace tavrelo::inspect {

// One HTTPS GET connected to an address checked beforehand; redirects are never followed.
struct HttpsGetRequest {
  std::string url;
  std::string pinned_address;  // the connection goes here, whatever DNS says meanwhile
  std::string host;
  std::string port;
  std::optional<std::string> cookie_header;
  std::chrono::milliseconds timeout{3'000};  // from connecting until the body has been read
  std::size_t max_body_bytes = 0;
  std::optional<std::string> ca_file;  // trust anchors in place of the system's (tests)
  std::optional<runtime::AbortHandle> abort;
};

struct HttpsGetResponse {
  long status = 0;
  std::optional<std::string> location;
  std::string body;  // only for 2xx answers
};

enum class HttpsGetFailure { Timeout, TooLarge, Other };

struct HttpsGetError {
  HttpsGetFailure kind;
  std::string message;
};

struct HttpsGetOutcome {
  std::optional<HttpsGetResponse> response;
  HttpsGetError error{HttpsGetFailure::Other, {}};  // when there is no response
};

HttpsGetOutcome https_get(const HttpsGetRequest& request);

}  // namespace tavrelo::inspect
