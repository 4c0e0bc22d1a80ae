#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "snippet_engine/inspect/fetch/fetch_error.h"

namespace tavrelo::inspect {

struct InspectUrl {
  std::string text;  // normalised
  std::string host;  // lower case, international names in ASCII form; IPv6 without brackets
  std::string port;  // the URL's own, else 443
  std::string path;  // "/" at least
};

using UrlCheck = std::variant<InspectUrl, InspectFetchError>;

// The scheme and host rule for an inspect URL: https with a host; "http" gives HttpsRequired,
// another scheme Blocked, an unparseable URL or a missing host InvalidUrl.
UrlCheck validate_inspect_url(std::string_view url);

// The URL parser's message when `url` is not an absolute URL; none when it parses.
std::optional<std::string> url_parse_error(std::string_view url);

// `reference` (absolute or relative) resolved against `base`, then validated as above; a
// reference that cannot be resolved gives InvalidUrl "invalid redirect target: …".
UrlCheck resolve_redirect_target(const InspectUrl& base, std::string_view reference);

}  // namespace tavrelo::inspect
