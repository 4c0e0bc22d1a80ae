#include "services/web_search/search_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "clipboard/links/web_url.h"
#include "utils/utf8.h"

namespace tavrelo::web_search {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kAmpersand{{{"&amp;", "&"}}};
// Decoded after "&amp;" (so an escaped entity ends decoded once more). Each token starts with its
// only "&" or "\\" and none is a prefix of another, so one left-to-right scan per group replaces
// exactly what one pass per token, in this order, would.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kEntities{{
    {"&lt;", "<"},         {"&gt;", ">"},         {"&quot;", "\""},      {"&#34;", "\""},
    {"&ldquo;", "\""},     {"&rdquo;", "\""},     {"&#8220;", "\""},     {"&#8221;", "\""},
    {"&lsquo;", "'"},      {"&rsquo;", "'"},      {"&#8216;", "'"},      {"&#8217;", "'"},
    {"&#39;", "'"},        {"&apos;", "'"},       {"&nbsp;", " "},       {"&#160;", " "},
    {"&mdash;", "\u2014"}, {"&#8212;", "\u2014"}, {"&ndash;", "\u2013"}, {"&#8211;", "\u2013"},
    {"&hellip;", "..."},   {"&#8230;", "..."},    {"&copy;", "\u00A9"},  {"&reg;", "\u00AE"},
    {"&trade;", "\u2122"},
}};
// Escapes left in by providers that double-encode; after the entities, which may form them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEscapes{{
    {"\\n", " "},
    {"\\r", " "},
    {"\\t", " "},
    {"\\\"", "\""},
    {"\\'", "'"},
}};

std::string without_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_tag = false;
  for (char c : text) {
    if (c == '<') {
      in_tag = true;
    } else if (c == '>') {
      in_tag = false;
    } else if (!in_tag) {
      out.push_back(c);
    }
  }
  return out;
}

// Every token of `table` (all starting with `lead`) replaced in one left-to-right scan.
template <std::size_t N>
std::string replace_tokens(const std::string& text, char lead,
                           const std::array<std::pair<std::string_view, std::string_view>, N>& table) {
  std::size_t at = text.find(lead);
  if (at == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  const std::string_view view(text);
  for (; at != std::string::npos; at = text.find(lead, at)) {
    const auto match = std::ranges::find_if(
        table, [&](const auto& entry) { return view.substr(at).starts_with(entry.first); });
    if (match == table.end()) {
      ++at;
      continue;
    }
    out.append(view.substr(copied, at - copied));
    out.append(match->second);
    at += match->first.size();
    copied = at;
  }
  out.append(view.substr(copied));
  return out;
}

std::string decode_entities(const std::string& text) {
  std::string decoded = replace_tokens(text, '&', kAmpersand);
  decoded = replace_tokens(decoded, '&', kEntities);
  return replace_tokens(decoded, '\\', kEscapes);
}

bool is_white_space(char32_t c) {
  return c == 0x20 || c == 0x0A || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_dropped(char32_t c) {
  return c == 0xAD || c == 0x200B || c == 0xFEFF || (c < 0x20 && c != 0x0A) || (c >= 0x7F && c <= 0x9F);
}

// Decodes valid UTF-8 one scalar value at a time.
char32_t next_code_point(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i)
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  at += length;
  return value;
}

// Drops invisible and control characters, turns white space runs into one space and trims.
std::string collapse_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending_space = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t c = next_code_point(text, at);
    if (is_dropped(c)) continue;
    if (is_white_space(c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(' ');
    pending_space = false;
    out.append(text.substr(start, at - start));
  }
  return out;
}

}  // namespace

std::string clean_search_text(std::string_view text) {
  if (text.empty()) return {};
  std::string plain = decode_entities(without_markup(text));
  if (!utf8::is_valid(plain)) plain = utf8::to_valid(plain);
  return collapse_white_space(plain);
}

std::string extract_domain(std::string_view address) {
  const auto url = clipboard::parse_web_url(address);
  if (!url || !url->host || url->host->empty()) return {};
  std::string_view host = *url->host;
  while (host.starts_with("www.")) host.remove_prefix(4);
  return std::string(host);
}

}  // namespace tavrelo::web_search
