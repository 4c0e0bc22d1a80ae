#include "utils/utf8.h"

#include <cstdint>
#include <cstring>

namespace tavrelo::utf8 {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// Well-formed sequences by lead byte: their length and the range allowed for the second byte
// (later bytes are always 80..BF).
struct LeadRule {
  unsigned char lead_low, lead_high;
  std::size_t length;
  unsigned char second_low, second_high;
};
constexpr LeadRule kLeadRules[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The length of the well-formed character at `at`, or 0 with `broken` set to the length of the
// maximal subpart that cannot become one (at least 1).
std::size_t character_length(std::string_view text, std::size_t at, std::size_t& broken) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  for (const auto& rule : kLeadRules) {
    if (!in_range(lead, rule.lead_low, rule.lead_high)) continue;
    for (std::size_t i = 1; i < rule.length; ++i) {
      const bool second = i == 1;
      const bool fits =
          at + i < text.size() && in_range(static_cast<unsigned char>(text[at + i]),
                                           second ? rule.second_low : 0x80, second ? rule.second_high : 0xBF);
      if (!fits) {
        broken = i;
        return 0;
      }
    }
    return rule.length;
  }
  broken = 1;
  return 0;
}

// The end of the run of ASCII bytes starting at `at`, eight bytes at a time: long texts
// (log files) are mostly ASCII.
std::size_t skip_ascii(std::string_view text, std::size_t at) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (at + sizeof(std::uint64_t) <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
    at += sizeof word;
  }
  return at;
}

}  // namespace

bool is_valid(std::string_view text) {
  for (std::size_t at = skip_ascii(text, 0), broken = 0; at < text.size(); at = skip_ascii(text, at)) {
    const auto length = character_length(text, at, broken);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string to_valid(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0, broken = 0; at < text.size();) {
    const auto length = character_length(text, at, broken);
    if (length == 0) {
      out += kReplacement;
      at += broken;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::size_t count_chars(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return text.substr(0, at);
}

std::string_view first_bytes(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void append(std::string& out, char32_t code_point) {
  if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) {
    out += kReplacement;
  } else if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

namespace {

// The UTF-8 forms of the characters with the White_Space property.
constexpr std::string_view kWhiteSpace[] = {
    "\t",           "\n",           "\v",           "\f",           "\r",           " ",
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

// Every White_Space character outside ASCII is written with bytes from 0x80 up, so an ASCII byte
// that is not a space settles the question without the table.
bool is_ascii_non_space(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x80 && byte != ' ' && (byte < '\t' || byte > '\r');
}

std::size_t white_space_prefix(std::string_view text) {
  if (text.empty() || is_ascii_non_space(text.front())) return 0;
  for (auto space : kWhiteSpace)
    if (text.starts_with(space)) return space.size();
  return 0;
}

std::size_t white_space_suffix(std::string_view text) {
  if (text.empty() || is_ascii_non_space(text.back())) return 0;
  for (auto space : kWhiteSpace)
    if (text.ends_with(space)) return space.size();
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (auto length = white_space_prefix(text)) text.remove_prefix(length);
  while (auto length = white_space_suffix(text)) text.remove_suffix(length);
  return text;
}

std::string collapse_white_space(std::string_view text) {
  std::string out;
  bool space_pending = false;
  while (!text.empty()) {
    if (const auto length = white_space_prefix(text)) {
      space_pending = !out.empty();
      text.remove_prefix(length);
      continue;
    }
    if (space_pending) out += ' ';
    space_pending = false;
    out += text.front();
    text.remove_prefix(1);
  }
  return out;
}

std::string join(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace tavrelo::utf8
