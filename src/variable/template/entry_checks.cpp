#include "variable/template/entry_checks.h"

#include "utils/utf8.h"

namespace tavrelo::variable {

Status check_template_input(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return make_error("Input contains invalid null byte");
  if (text.size() > kMaxTemplateBytes)
    return make_error("Input exceeds maximum length of " + std::to_string(kMaxTemplateBytes) + " bytes");
  if (!utf8::is_valid(text)) return make_error("Input is not valid UTF-8");
  return {};
}

std::string strip_variable_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inside_variable = false;
  bool inside_tag = false;
  // Working on bytes is safe: every byte that matters here is ASCII and never part of a
  // multi-byte character.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!inside_variable) {
      out += c;
      if (c == '#' && i + 1 < text.size() && text[i + 1] == '{') {
        out += '{';
        ++i;
        inside_variable = true;
      }
    } else if (c == '}') {
      out += c;
      inside_variable = false;
      inside_tag = false;
    } else if (c == '<') {
      inside_tag = true;
    } else if (inside_tag) {
      if (c == '>') inside_tag = false;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tavrelo::variable
