#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Absolute URLs parsed and written back as web browsers do (the WHATWG URL Standard's basic
// parser without a base URL, and its serializer).
namespace tavrelo::clipboard {

struct WebUrl {
  std::string scheme;  // lower case, without ":"
  std::string username;
  std::string password;
  std::optional<std::string> host;    // serialized: domain, dotted IPv4, "[IPv6]" or opaque
  std::optional<std::uint16_t> port;  // none when absent or the scheme's default
  bool opaque_path = false;
  std::vector<std::string> path;  // segments, already percent-encoded
  std::string opaque_path_text;   // for opaque paths ("mailto:...")
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  bool is_special() const;
  std::string serialize() const;
};

// None when the text is not an absolute URL (relative, empty, a bad host or port ...).
std::optional<WebUrl> parse_web_url(std::string_view text);

// Percent-encoding sets of the standard.
enum class EncodeSet { c0_control, fragment, query, special_query, path, userinfo };
void percent_encode_into(std::string& out, std::string_view utf8, EncodeSet set);
// "%XX" sequences become bytes; a "%" without two hexadecimal digits stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace tavrelo::clipboard
