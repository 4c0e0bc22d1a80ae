#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::http {

struct Header {
  std::string name;
  std::string value;
  // A credential (an authorisation header): its value never appears in any diagnostic output.
  bool sensitive = false;
};

struct Request {
  std::string method = "GET";
  std::string url;  // http or https only
  std::vector<Header> headers;
  std::string body;

  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds total_timeout{0};  // zero: no limit
  // The longest time without a byte of the response (from the start on); past it the transfer
  // fails with "operation timed out". Zero: no limit. For streams whose length cannot be bounded.
  std::chrono::milliseconds inactivity_timeout{0};

  // Connect to this address (an IP literal) instead of resolving the URL's host name; the Host
  // header and the TLS name stay those of the URL. Redirects are never followed when pinned:
  // the address was checked for this host only.
  std::optional<std::string> pinned_address;
  bool follow_redirects = false;

  // When set, the body is handed over piece by piece as it arrives instead of being collected.
  std::function<void(std::string_view chunk)> on_chunk;
  // With on_chunk: the body of a status outside 200..299 is collected into Response::body
  // instead, so that an error reply can be read whole.
  bool collect_unsuccessful_body = false;
  // With on_chunk: the final response's headers, once, before its first chunk (a body's expected
  // size is known only from them).
  std::function<void(const std::vector<Header>& headers)> on_headers;
  // Aborting ends the transfer within a few tens of milliseconds with "request aborted".
  std::optional<runtime::AbortHandle> abort;
  // A response body larger than this fails with "response body too large"; zero: no limit.
  std::size_t max_body_bytes = 0;
};

struct Response {
  long status = 0;
  std::vector<Header> headers;  // of the final response, as received
  std::string body;             // empty when streamed

  // The first header of that name, compared without regard to case.
  std::optional<std::string_view> header(std::string_view name) const;
};

// Performs one request. Any HTTP status is a response; failures of the transfer read
// "error sending request for url (scheme://host:port): <cause>", where the cause is
// "operation timed out", "request aborted", "response body too large", the connection error
// ("Connection refused") or the transport's own text. The path and query never appear in them.
Result<Response> send(const Request& request);

}  // namespace tavrelo::http
