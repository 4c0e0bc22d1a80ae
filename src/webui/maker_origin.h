#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::webui {

// The path of the maker's ticket service on its host.
inline constexpr std::string_view kTicketPath = "/api/submit-ticket";

// `text` as an origin, "http://" or "https://", a host of letters, digits, '.' and '-', and an
// optional port from 1 to 65535, with nothing after it (no path, not even "/"); scheme and host in
// lower case. Anything else is refused.
Result<std::string> parse_maker_origin(std::string_view text);

// The maker's web host the pages talk to (support tickets; later crash reports and rollbacks):
// the build setting kMakerOrigin unless the start-up set another one. Once read it never
// changes, so whatever was built from it (the page policy, the boot document) stays true.
const std::string& maker_origin();

// Replaces the build setting for this run; refused when `origin` does not parse, or once the
// effective origin has been read. Call it at start-up, before anything is served.
Status set_maker_origin(std::string_view origin);

// The ticket service's address: the effective origin followed by kTicketPath.
std::string ticket_endpoint();

}  // namespace tavrelo::webui
