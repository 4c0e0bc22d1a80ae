#include "clipboard/links/web_url.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "clipboard/links/web_url_host.h"
#include "utils/ascii.h"

namespace tavrelo::clipboard {

namespace {

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint16_t> default_port;
};

constexpr std::array<SpecialScheme, 6> kSpecialSchemes{{
    {"ftp", 21},
    {"file", std::nullopt},
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

const SpecialScheme* special_scheme(std::string_view scheme) {
  const auto found = std::find_if(kSpecialSchemes.begin(), kSpecialSchemes.end(),
                                  [&](const SpecialScheme& s) { return s.name == scheme; });
  return found == kSpecialSchemes.end() ? nullptr : &*found;
}

bool is_ascii_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
bool in_encode_set(unsigned char byte, EncodeSet set) {
  if (byte < 0x20 || byte > 0x7E) return true;
  const char c = static_cast<char>(byte);
  const auto among = [c](std::string_view chars) { return chars.find(c) != std::string_view::npos; };
  switch (set) {
    case EncodeSet::c0_control:
      return false;
    case EncodeSet::fragment:
      return among(" \"<>`");
    case EncodeSet::query:
      return among(" \"#<>");
    case EncodeSet::special_query:
      return among(" \"#<>'");
    case EncodeSet::path:
      return among(" \"#<>?^`{}");
    case EncodeSet::userinfo:
      return among(" \"#<>?^`{}/:;=@[\\]|");
  }
  return false;
}

// The input without leading and trailing C0 controls and spaces, and without tabs and newlines.
std::string clean_input(std::string_view text) {
  const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && is_c0_or_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_c0_or_space(text.back())) text.remove_suffix(1);
  std::string cleaned;
  for (char c : text)
    if (c != '\t' && c != '\n' && c != '\r') cleaned.push_back(c);
  return cleaned;
}

bool is_slash(char c, bool special) {
  return c == '/' || (special && c == '\\');
}

bool is_single_dot(std::string_view segment) {
  const std::string lowered = ascii::lower(segment);
  return lowered == "." || lowered == "%2e";
}

bool is_double_dot(std::string_view segment) {
  const std::string lowered = ascii::lower(segment);
  return lowered == ".." || lowered == ".%2e" || lowered == "%2e." || lowered == "%2e%2e";
}

class Parser {
 public:
  explicit Parser(WebUrl& url) : url_(url), special_(url.is_special()) {}

  // `rest` follows "scheme:".
  bool parse_after_scheme(std::string_view rest) {
    if (url_.scheme == "file") return parse_file(rest);
    if (special_) {
      while (!rest.empty() && is_slash(rest.front(), true)) rest.remove_prefix(1);
      return parse_authority(rest);
    }
    if (rest.starts_with("//")) return parse_authority(rest.substr(2));
    if (rest.starts_with('/')) return parse_path_query_fragment(rest);
    url_.opaque_path = true;
    const std::size_t end = rest.find_first_of("?#");
    percent_encode_into(url_.opaque_path_text, rest.substr(0, end), EncodeSet::c0_control);
    return parse_query_fragment(end == std::string_view::npos ? std::string_view{} : rest.substr(end));
  }

 private:
  std::size_t authority_end(std::string_view rest) const {
    return rest.find_first_of(special_ ? std::string_view("/?#\\") : std::string_view("/?#"));
  }

  bool parse_authority(std::string_view rest) {
    const std::size_t end = authority_end(rest);
    std::string_view authority = rest.substr(0, end);
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      const std::string_view userinfo = authority.substr(0, at);
      const std::size_t colon = userinfo.find(':');
      percent_encode_into(url_.username, userinfo.substr(0, colon), EncodeSet::userinfo);
      if (colon != std::string_view::npos)
        percent_encode_into(url_.password, userinfo.substr(colon + 1), EncodeSet::userinfo);
      authority.remove_prefix(at + 1);
    }
    if (!parse_host_and_port(authority)) return false;
    return parse_path_query_fragment(end == std::string_view::npos ? std::string_view{} : rest.substr(end));
  }

  bool parse_host_and_port(std::string_view authority) {
    std::size_t colon = std::string_view::npos;
    bool in_brackets = false;
    for (std::size_t i = 0; i < authority.size(); ++i) {
      if (authority[i] == '[') in_brackets = true;
      if (authority[i] == ']') in_brackets = false;
      if (authority[i] == ':' && !in_brackets) {
        colon = i;
        break;
      }
    }
    const std::string_view host_text = authority.substr(0, colon);
    if (host_text.empty() && (special_ || colon != std::string_view::npos)) return false;
    auto host = host_text.empty() ? std::optional<std::string>("") : parse_url_host(host_text, special_);
    if (!host) return false;
    url_.host = std::move(host);
    return colon == std::string_view::npos || parse_port(authority.substr(colon + 1));
  }

  bool parse_port(std::string_view text) {
    if (text.empty()) return true;
    if (!std::all_of(text.begin(), text.end(), is_ascii_digit)) return false;
    std::uint32_t port = 0;
    for (char c : text) {
      port = port * 10 + static_cast<std::uint32_t>(c - '0');
      if (port > 65535) return false;
    }
    const SpecialScheme* scheme = special_scheme(url_.scheme);
    if (scheme == nullptr || scheme->default_port != port) url_.port = static_cast<std::uint16_t>(port);
    return true;
  }

  bool parse_file(std::string_view rest) {
    url_.host = "";
    if (rest.size() >= 2 && is_slash(rest[0], true) && is_slash(rest[1], true)) {
      rest.remove_prefix(2);
      const std::size_t end = authority_end(rest);
      const std::string_view host_text = rest.substr(0, end);
      const bool drive_letter = host_text.size() == 2 && is_ascii_alpha(host_text[0]) &&
                                (host_text[1] == ':' || host_text[1] == '|');
      if (!host_text.empty() && !drive_letter) {
        auto host = parse_url_host(host_text, true);
        if (!host) return false;
        url_.host = *host == "localhost" ? "" : std::move(*host);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
      }
    }
    return parse_path_query_fragment(rest);
  }

  bool parse_path_query_fragment(std::string_view rest) {
    const std::size_t end = rest.find_first_of("?#");
    std::string_view path = rest.substr(0, end);
    if (!path.empty() && is_slash(path.front(), special_))
      path.remove_prefix(1);
    else if (path.empty() && !special_)
      return parse_query_fragment(end == std::string_view::npos ? "" : rest.substr(end));
    parse_segments(path);
    return parse_query_fragment(end == std::string_view::npos ? std::string_view{} : rest.substr(end));
  }

  void parse_segments(std::string_view path) {
    std::size_t start = 0;
    for (;;) {
      std::size_t end = start;
      while (end < path.size() && !is_slash(path[end], special_)) ++end;
      const std::string_view segment = path.substr(start, end - start);
      const bool last = end >= path.size();
      if (is_double_dot(segment)) {
        if (!url_.path.empty()) url_.path.pop_back();
        if (last) url_.path.emplace_back();
      } else if (is_single_dot(segment)) {
        if (last) url_.path.emplace_back();
      } else {
        std::string encoded;
        percent_encode_into(encoded, segment, EncodeSet::path);
        url_.path.push_back(std::move(encoded));
      }
      if (last) return;
      start = end + 1;
    }
  }

  bool parse_query_fragment(std::string_view rest) {
    if (rest.starts_with('?')) {
      const std::size_t hash = rest.find('#');
      url_.query.emplace();
      percent_encode_into(*url_.query,
                          rest.substr(1, hash == std::string_view::npos ? std::string_view::npos : hash - 1),
                          special_ ? EncodeSet::special_query : EncodeSet::query);
      rest = hash == std::string_view::npos ? std::string_view{} : rest.substr(hash);
    }
    if (rest.starts_with('#')) {
      url_.fragment.emplace();
      percent_encode_into(*url_.fragment, rest.substr(1), EncodeSet::fragment);
    }
    return true;
  }

  WebUrl& url_;
  const bool special_;
};

}  // namespace

void percent_encode_into(std::string& out, std::string_view utf8, EncodeSet set) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (!in_encode_set(byte, set)) {
      out.push_back(c);
      continue;
    }
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
  }
}

std::string percent_decode(std::string_view text) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool WebUrl::is_special() const {
  return special_scheme(scheme) != nullptr;
}

std::string WebUrl::serialize() const {
  std::string out = scheme + ":";
  if (host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += *host;
    if (port) out += ":" + std::to_string(*port);
  } else if (!opaque_path && path.size() > 1 && path.front().empty()) {
    out += "/.";
  }
  if (opaque_path) {
    out += opaque_path_text;
  } else {
    for (const auto& segment : path) out += "/" + segment;
  }
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::optional<WebUrl> parse_web_url(std::string_view text) {
  const std::string input = clean_input(text);
  if (input.empty() || !is_ascii_alpha(input.front())) return std::nullopt;
  std::size_t colon = 1;
  while (colon < input.size() && (is_ascii_alpha(input[colon]) || is_ascii_digit(input[colon]) ||
                                  input[colon] == '+' || input[colon] == '-' || input[colon] == '.'))
    ++colon;
  if (colon >= input.size() || input[colon] != ':') return std::nullopt;

  WebUrl url;
  url.scheme = ascii::lower(std::string_view(input).substr(0, colon));
  Parser parser(url);
  if (!parser.parse_after_scheme(std::string_view(input).substr(colon + 1))) return std::nullopt;
  return url;
}

}  // namespace tavrelo::clipboard
