#pragma once

#include <optional>
#include <string>
#include <string_view>

// Host parsing of the URL Standard: IPv6 in brackets, domains through IDNA (UTS 46) with
// IPv4 in its numeric forms, and opaque hosts of non-special schemes.
namespace tavrelo::clipboard {

// The serialized host, or none when the host is invalid.
std::optional<std::string> parse_url_host(std::string_view input, bool special);

}  // namespace tavrelo::clipboard
