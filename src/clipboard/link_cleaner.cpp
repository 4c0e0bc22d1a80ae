#include "clipboard/link_cleaner.h"

#include <array>
#include <utility>
#include <vector>

#include "clipboard/text_case.h"
#include "clipboard/web_url.h"
#include "utils/utf8.h"

namespace tavrelo::clipboard {

namespace {

using FormPair = std::pair<std::string, std::string>;

constexpr std::array<std::string_view, 4> kTrackingNames{"fbclid", "gclid", "ref", "source"};
constexpr std::string_view kTrackingPrefix = "utm_";

// application/x-www-form-urlencoded decoding of one name or value.
std::string form_decode(std::string_view text) {
  std::string plus_as_space(text);
  for (char& c : plus_as_space)
    if (c == '+') c = ' ';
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

bool is_tracking_name(std::string_view name) {
  const std::string lowered = unicode_lower(name);
  if (lowered.starts_with(kTrackingPrefix)) return true;
  for (auto tracking : kTrackingNames)
    if (lowered == tracking) return true;
  return false;
}

}  // namespace

std::string clean_tracking_params(std::string_view link) {
  auto url = parse_web_url(link);
  if (!url) return std::string(link);

  std::string query;
  for (const auto& [name, value] : parse_form(url->query.value_or(""))) {
    if (is_tracking_name(name)) continue;
    if (!query.empty()) query.push_back('&');
    form_encode_into(query, name);
    query.push_back('=');
    form_encode_into(query, value);
  }
  // An emptied query goes with its "?", also in front of a fragment.
  url->query = query.empty() ? std::nullopt : std::optional<std::string>(std::move(query));
  return url->serialize();
}

}  // namespace tavrelo::clipboard
