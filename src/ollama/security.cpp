#include "ollama/security.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "utils/ascii.h"
#include "utils/log.h"

namespace tavrelo::ollama {

namespace {

constexpr std::string_view kSecurityLogTarget = "tavrelo_lib::ollama::security";

// The host of an http(s) URL, lower-cased, brackets of an IPv6 literal removed; none when the
// scheme is another or the authority is malformed.
std::optional<std::string> url_host(std::string_view url) {
  const std::string lowered = ascii::lower(url);
  std::string_view rest = lowered;
  if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else {
    return std::nullopt;
  }
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const auto after = authority.substr(close + 1);
    if (!after.empty() && !after.starts_with(':')) return std::nullopt;
    return std::string(authority.substr(1, close - 1));
  }
  return std::string(authority.substr(0, authority.find(':')));
}

bool is_trusted_ipv4(const std::array<std::uint8_t, 4>& a) {
  const bool unspecified = a == std::array<std::uint8_t, 4>{0, 0, 0, 0};
  const bool loopback = a == std::array<std::uint8_t, 4>{127, 0, 0, 1};
  const bool private_10 = a[0] == 10;
  const bool private_192 = a[0] == 192 && a[1] == 168;
  const bool private_172 = a[0] == 172 && a[1] >= 16 && a[1] <= 31;
  return unspecified || loopback || private_10 || private_192 || private_172;
}

bool is_trusted_ipv6(const std::array<std::uint8_t, 16>& a) {
  const std::array<std::uint8_t, 16> loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const bool unique_local = (a[0] & 0xfe) == 0xfc;               // fc00::/7
  const bool link_local = a[0] == 0xfe && (a[1] & 0xc0) == 0x80;  // fe80::/10
  return a == loopback || unique_local || link_local;
}

bool is_trusted_host(const std::string& host) {
  if (host == "169.254.169.254") return false;
  if (host.size() >= kCloudMetadataSuffix.size() && host.ends_with(kCloudMetadataSuffix)) return false;
  if (host == "localhost") return true;
  std::array<std::uint8_t, 4> v4{};
  if (inet_pton(AF_INET, host.c_str(), v4.data()) == 1) return is_trusted_ipv4(v4);
  std::array<std::uint8_t, 16> v6{};
  if (inet_pton(AF_INET6, host.c_str(), v6.data()) == 1) return is_trusted_ipv6(v6);
  return false;
}

// Where the authority of "scheme://authority/…" starts (the text's start without a scheme, as an
// HTTP client guesses one), and the offset of its last "@" within it.
struct UserPart {
  std::size_t authority_start = 0;
  std::size_t at = 0;
};

std::optional<UserPart> user_part(std::string_view url) {
  const auto scheme_end = url.find("://");
  const auto authority_start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
  const auto authority_end = url.find_first_of("/?#", authority_start);
  const auto authority = url.substr(authority_start, authority_end == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : authority_end - authority_start);
  const auto at = authority.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  return UserPart{authority_start, at};
}

}  // namespace

std::string redact_url_credentials(std::string_view url) {
  const auto user = user_part(url);
  if (!user) return std::string(url);
  return std::string(url.substr(0, user->authority_start)) + "***" +
         std::string(url.substr(user->authority_start + user->at));
}

bool url_has_credentials(std::string_view url) {
  return user_part(url).has_value();
}

bool is_ollama_url_loopback(std::string_view url) {
  const auto host = url_host(url);
  if (!host) return false;
  if (*host == "localhost") return true;
  std::array<std::uint8_t, 4> v4{};
  if (inet_pton(AF_INET, host->c_str(), v4.data()) == 1) return v4[0] == 127;
  std::array<std::uint8_t, 16> v6{};
  const std::array<std::uint8_t, 16> loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return inet_pton(AF_INET6, host->c_str(), v6.data()) == 1 && v6 == loopback;
}

bool is_ollama_url_trusted(std::string_view url) {
  const auto host = url_host(url);
  if (host && is_trusted_host(*host)) return true;
  log::warn(kSecurityLogTarget,
            "SECURITY: Ollama URL '" + redact_url_credentials(url) +
                "' is not a trusted local/private address. Connecting to a remote server may allow it "
                "to access your snippet content. Consider using a local Ollama instance instead.");
  return false;
}

}  // namespace tavrelo::ollama
