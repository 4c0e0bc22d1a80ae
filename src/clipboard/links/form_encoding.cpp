#include "clipboard/links/form_encoding.h"

#include <algorithm>

#include "clipboard/links/web_url.h"
#include "utils/utf8.h"

namespace tavrelo::clipboard {

std::string form_decode(std::string_view text) {
  std::string plus_as_space(text);
  std::replace(plus_as_space.begin(), plus_as_space.end(), '+', ' ');
  return utf8::to_valid(percent_decode(plus_as_space));
}

std::vector<FormPair> parse_form(std::string_view query) {
  std::vector<FormPair> pairs;
  std::size_t start = 0;
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string_view piece = query.substr(start, end - start);
    if (!piece.empty()) {
      const std::size_t equals = piece.find('=');
      pairs.emplace_back(form_decode(piece.substr(0, equals)), equals == std::string_view::npos
                                                                   ? std::string()
                                                                   : form_decode(piece.substr(equals + 1)));
    }
    start = end + 1;
  }
  return pairs;
}

void form_encode_into(std::string& out, std::string_view text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '*' || c == '-' || c == '.' || c == '_';
    if (kept) {
      out.push_back(c);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
}

std::string form_encode(const std::vector<FormPair>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out.push_back('&');
    form_encode_into(out, name);
    out.push_back('=');
    form_encode_into(out, value);
  }
  return out;
}

}  // namespace tavrelo::clipboard
