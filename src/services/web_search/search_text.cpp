#include "services/web_search/search_text.h"

#include <array>
#include <utility>

#include "clipboard/web_url.h"
#include "utils/utf8.h"

namespace tavrelo::web_search {

namespace {

// Applied in this order: "&amp;" first, so an escaped entity ends decoded once more.
constexpr std::array<std::pair<std::string_view, std::string_view>, 31> kReplacements{{
    {"&amp;", "&"},        {"&lt;", "<"},         {"&gt;", ">"},         {"&quot;", "\""},
    {"&#34;", "\""},       {"&ldquo;", "\""},     {"&rdquo;", "\""},     {"&#8220;", "\""},
    {"&#8221;", "\""},     {"&lsquo;", "'"},      {"&rsquo;", "'"},      {"&#8216;", "'"},
    {"&#8217;", "'"},      {"&#39;", "'"},        {"&apos;", "'"},       {"&nbsp;", " "},
    {"&#160;", " "},       {"&mdash;", "\u2014"}, {"&#8212;", "\u2014"}, {"&ndash;", "\u2013"},
    {"&#8211;", "\u2013"}, {"&hellip;", "..."},   {"&#8230;", "..."},    {"&copy;", "\u00A9"},
    {"&reg;", "\u00AE"},   {"&trade;", "\u2122"}, {"\\n", " "},          {"\\r", " "},
    {"\\t", " "},          {"\\\"", "\""},        {"\\'", "'"},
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

void decode_entities(std::string& text) {
  const bool has_entity = text.find('&') != std::string::npos;
  const bool has_escape = text.find('\\') != std::string::npos;
  for (const auto& [from, to] : kReplacements) {
    if ((from.front() == '&' && !has_entity) || (from.front() == '\\' && !has_escape)) continue;
    if (text.find(from) != std::string::npos) utf8::replace_all(text, from, to);
  }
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
  std::string plain = without_markup(text);
  decode_entities(plain);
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
