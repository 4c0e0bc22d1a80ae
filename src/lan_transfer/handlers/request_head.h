#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The head of one LAN request (request line and header lines), read as bytes arrive. Lines end at
// a line feed; header names are lower-cased, a later header of a name replaces an earlier one.
namespace tavrelo::lan_transfer {

struct LanRequest {
  std::string method;
  std::string path;  // with any query text
  std::map<std::string, std::string> headers;
  std::uint64_t content_length = 0;

  std::optional<std::string_view> header(std::string_view lower_name) const;
};

struct HeadLimits {
  std::size_t max_line_bytes = 8192;
  std::size_t max_headers = 100;
};

class RequestHeadParser {
 public:
  enum class State {
    NeedMore,
    Complete,  // the request may be served
    Refused,   // close the connection without a reply
  };

  explicit RequestHeadParser(HeadLimits limits = {}) : limits_(limits) {}

  State feed(std::string_view bytes);
  // The peer will send nothing more: what is buffered ends the head.
  State finish();
  State state() const { return state_; }

  const LanRequest& request() const { return request_; }
  // Bytes received after the head: the start of the body.
  std::string take_leftover();

 private:
  State advance(bool at_end);
  State take_request_line(std::string_view line);
  // False once the line ended the headers.
  bool take_header_line(std::string_view line);

  HeadLimits limits_;
  State state_ = State::NeedMore;
  bool request_line_done_ = false;
  std::size_t header_lines_ = 0;
  std::string buffer_;
  std::size_t consumed_ = 0;
  LanRequest request_;
};

// An unsigned decimal number, optionally preceded by "+"; none on anything else or overflow.
std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text);

}  // namespace tavrelo::lan_transfer
