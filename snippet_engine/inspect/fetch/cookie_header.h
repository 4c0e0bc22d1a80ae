#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "snippet_engine/inspect/fetch/inspect_cookie.h"
#include "snippet_engine/inspect/fetch/inspect_url.h"

namespace tavrelo::inspect {

// A cookie's expiry clock: microseconds since 1601-01-01 00:00 UTC.
std::int64_t cookie_time(std::chrono::system_clock::time_point time);

// The Cookie header value for a request to `url`: every cookie that matches it (domain, path,
// secure flag, not expired at `now`) as "name=value", joined by "; ". None when none matches.
std::optional<std::string> cookie_header_for(const InspectUrl& url, const std::vector<InspectCookie>& cookies,
                                             std::int64_t now);

}  // namespace tavrelo::inspect
