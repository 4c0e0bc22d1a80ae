#include "variable/script/unicode_text.h"

#include "variable/script/utf8.h"

namespace tavrelo::variable::script {

namespace {

// Upper case at even code points, lower case right after (most of Latin Extended-A).
bool in_even_odd_pairs(char32_t c) {
  return (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
}
// Upper case at odd code points, lower case right after.
bool in_odd_even_pairs(char32_t c) {
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

template <typename Transform>
std::string map_characters(std::string_view text, Transform transform) {
  std::string out;
  out.reserve(text.size());
  std::size_t offset = 0;
  while (offset < text.size()) {
    const auto c = utf8::decode(text, offset);
    if (!c) {
      out += text[offset++];
      continue;
    }
    transform(out, *c);
  }
  return out;
}

}  // namespace

bool is_whitespace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

char32_t to_upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (in_even_odd_pairs(c) && (c % 2 == 1)) return c - 1;
  if (in_odd_even_pairs(c) && (c % 2 == 0)) return c - 1;
  if (c == 0x131) return U'I';
  if (c == 0x17F) return U'S';
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;
  if (c >= 0x3AC && c <= 0x3AF) return c == 0x3AC ? 0x386 : c - 37;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t to_lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c == 0x178) return 0xFF;
  if (in_even_odd_pairs(c) && (c % 2 == 0)) return c + 1;
  if (in_odd_even_pairs(c) && (c % 2 == 1)) return c + 1;
  if (c == 0x130) return U'i';
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::string to_upper(std::string_view text) {
  return map_characters(text, [](std::string& out, char32_t c) {
    if (c == 0xDF) {
      out += "SS";  // ß has no single upper-case letter
    } else {
      utf8::append(out, to_upper(c));
    }
  });
}

std::string to_lower(std::string_view text) {
  return map_characters(text, [](std::string& out, char32_t c) { utf8::append(out, to_lower(c)); });
}

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    const auto c = utf8::decode(text, next);
    if (!c || !is_whitespace(*c)) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t probe = start;
    const auto c = utf8::decode(text, probe);
    if (!c || !is_whitespace(*c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace tavrelo::variable::script
