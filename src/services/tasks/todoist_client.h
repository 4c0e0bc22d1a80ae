#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/http_client.h"
#include "utils/result.h"

// How every Todoist request is addressed, authorised and judged.
namespace tavrelo::tasks {

inline constexpr std::string_view kTodoistLogTarget = "tavrelo_lib::services::todoist_service";
inline constexpr std::chrono::seconds kTodoistTimeout{15};

// `method` to the API base followed by `path`, with the bearer token (a header hidden from every
// diagnostic output) and 15 s for the whole exchange. A token that cannot be a header value fails
// before anything is sent, with "failed to parse header value".
Result<http::Request> build_todoist_request(std::string_view method, std::string_view path,
                                            std::string_view token);

// An id as one path segment: every byte but letters, digits and "-._~" percent-encoded, so that
// an id from a reply can never reach another path.
std::string todoist_path_segment(std::string_view id);

// The error text of a reply whose status is not a success of its operation.
std::string todoist_status_error(long status, std::string_view body);

// The wait a "retry-after" header asks for: whole seconds (at most 60), or an RFC 2822 date 1 to
// 60 s after `now`. None without a header, for a value that is not visible ASCII, or otherwise.
std::optional<std::chrono::seconds> parse_retry_after(std::optional<std::string_view> header,
                                                      Clock::WallTime now);

}  // namespace tavrelo::tasks
