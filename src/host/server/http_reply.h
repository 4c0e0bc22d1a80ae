#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

#include "window_model/window_registry.h"
#include "utils/json.h"

// Small pieces shared by the page server's routes.
namespace tavrelo::host::http {

inline constexpr const char* kWindowTokenHeader = "X-Tavrelo-Window";
inline constexpr const char* kTestControlHeader = "X-Tavrelo-Test-Control";
inline constexpr std::string_view kNoWindowToken = "Missing or invalid window token";

namespace status {
inline constexpr int kOk = 200;
inline constexpr int kBadRequest = 400;
inline constexpr int kUnauthorized = 401;
inline constexpr int kForbidden = 403;
inline constexpr int kNotFound = 404;
inline constexpr int kInternalError = 500;
inline constexpr int kUnavailable = 503;
}  // namespace status

// JSON text that never throws: invalid UTF-8 in strings is replaced.
std::string dump_json(const Json& value);

// Sets the body as a sized content provider, which the HTTP library sends as it is. Set as a
// plain body, every text reply would be compressed on each request at the library's slowest
// Brotli setting (hundreds of milliseconds for the entry script), for a client on the same
// machine that gains nothing from it.
void set_uncompressed_content(httplib::Response& response, std::string content,
                              const std::string& content_type);

// A JSON reply, sent uncompressed.
void reply_json(httplib::Response& response, int status, const Json& body);
// Bytes as they are (application/octet-stream), sent uncompressed.
void reply_bytes(httplib::Response& response, int status, std::string bytes);
// An error reply: the text as a JSON string.
void reply_error(httplib::Response& response, int status, std::string_view text);

// The label of the window whose token the request carries in the window header (or, when
// `allow_query_token`, in the "wt" query parameter); none without a valid token.
std::optional<std::string> window_label_of(const httplib::Request& request, const WindowRegistry& windows,
                                           bool allow_query_token);

}  // namespace tavrelo::host::http
