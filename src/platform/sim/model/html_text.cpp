#include "platform/sim/model/html_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "utils/ascii.h"

namespace tavrelo::platform::sim {

namespace {

std::optional<std::size_t> header_number(std::string_view payload, std::string_view field) {
  const auto at = payload.find(field);
  if (at == std::string_view::npos) return std::nullopt;
  const char* begin = payload.data() + at + field.size();
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(begin, payload.data() + payload.size(), value);
  if (error != std::errc() || end == begin) return std::nullopt;
  return value;
}

bool breaks_line(std::string_view tag) {
  const std::string name = ascii::lower(tag.substr(0, tag.find_first_of(" \t\r\n/>", 1)));
  return name == "br" || name == "/p" || name == "/div" || name == "/li" || name == "/tr" || name == "/h1" ||
         name == "/h2" || name == "/h3";
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities{{
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&#39;", "'"},
    {"&nbsp;", " "},
}};

}  // namespace

std::optional<std::string> html_fragment(std::string_view payload) {
  const auto start = header_number(payload, "StartFragment:");
  const auto end = header_number(payload, "EndFragment:");
  if (!start || !end || *start > *end || *end > payload.size()) return std::nullopt;
  return std::string(payload.substr(*start, *end - *start));
}

std::string html_to_text(std::string_view html) {
  std::string text;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const auto close = html.find('>', i);
      if (close == std::string_view::npos) break;
      if (breaks_line(html.substr(i + 1, close - i - 1))) text += '\n';
      i = close + 1;
      continue;
    }
    if (html[i] == '&') {
      const auto entity = std::find_if(kEntities.begin(), kEntities.end(), [&](const auto& pair) {
        return html.substr(i).starts_with(pair.first);
      });
      if (entity != kEntities.end()) {
        text += entity->second;
        i += entity->first.size();
        continue;
      }
    }
    text += html[i++];
  }
  return text;
}

}  // namespace tavrelo::platform::sim
