#include "services/tasks/todoist_client.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "services/tasks/todoist_api_base.h"
#include "utils/ascii.h"
#include "utils/rfc2822.h"

namespace tavrelo::tasks {

namespace {

constexpr std::chrono::seconds kLongestRetryWait{60};

// Visible ASCII, blanks and tabs: a value that could end the header line is never sent.
bool is_header_value(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
  });
}

std::optional<std::uint64_t> whole_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

Result<http::Request> build_todoist_request(std::string_view method, std::string_view path,
                                            std::string_view token) {
  if (!is_header_value(token)) return Error("failed to parse header value");
  http::Request request;
  request.method = std::string(method);
  request.url = todoist_api_base() + std::string(path);
  request.headers.push_back({"Authorization", "Bearer " + std::string(token), true});
  request.total_timeout = kTodoistTimeout;
  return request;
}

std::string todoist_path_segment(std::string_view id) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string segment;
  for (char c : id) {
    const auto byte = static_cast<unsigned char>(c);
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alphanumeric || c == '-' || c == '.' || c == '_' || c == '~') {
      segment += c;
    } else {
      segment += '%';
      segment += kHex[byte >> 4];
      segment += kHex[byte & 0xF];
    }
  }
  return segment;
}

std::string todoist_status_error(long status, std::string_view body) {
  switch (status) {
    case 401:
      return "Unauthorized: API token is invalid or missing.";
    case 403:
      return "Forbidden: you do not have permission for this action.";
    case 404:
      return "Not Found: the requested task or resource does not exist.";
    case 410:
      return "Gone: this Todoist endpoint is deprecated. Check for API updates.";
    case 429:
      return "Rate limit exceeded (HTTP 429). Please wait before retrying.";
    default:
      return "Todoist API error " + std::to_string(status) + ": " + std::string(body);
  }
}

std::optional<std::chrono::seconds> parse_retry_after(std::optional<std::string_view> header,
                                                      Clock::WallTime now) {
  if (!header) return std::nullopt;
  const bool visible_ascii = std::all_of(header->begin(), header->end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte < 0x7f);
  });
  if (!visible_ascii) return std::nullopt;
  const std::string_view value = ascii::trim(*header);
  if (const auto seconds = whole_number(value))
    return std::chrono::seconds(std::min<std::uint64_t>(*seconds, kLongestRetryWait.count()));
  const auto date = parse_rfc2822(value);
  if (!date) return std::nullopt;
  const auto ahead = std::chrono::duration_cast<std::chrono::seconds>(*date - now);
  if (ahead < std::chrono::seconds(1) || ahead > kLongestRetryWait) return std::nullopt;
  return ahead;
}

}  // namespace tavrelo::tasks
