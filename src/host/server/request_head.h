#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrelo::host {

// What the connection gate and its workers need to know of a request before the HTTP library
// parses it.
struct RequestHead {
  // Bytes up to and including the blank line that ends the head.
  std::size_t length = 0;
  // The declared body size (0 without one); none when the body is framed otherwise (chunked, or
  // a repeated or malformed Content-Length), so where the request ends is not known.
  std::optional<std::uint64_t> body_length;
};

// The head at the start of `bytes`, once its blank line has arrived.
std::optional<RequestHead> find_request_head(std::string_view bytes);

}  // namespace tavrelo::host
