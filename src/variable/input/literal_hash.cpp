#include "variable/input/literal_hash.h"

namespace tavrelo::variable {

std::string escape_variable_openings(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && i + 1 < text.size() && text[i + 1] == '{') {
      out += kLiteralHashPlaceholder;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string escape_outside_value(std::string_view value) {
  // NUL goes first so that "#", NUL, "{" cannot close up into an unescaped "#{".
  std::string without_nul;
  without_nul.reserve(value.size());
  for (char c : value)
    if (c != '\0') without_nul += c;
  return escape_variable_openings(without_nul);
}

void restore_literal_hashes(std::string& text) {
  std::size_t at = text.find(kLiteralHashPlaceholder);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find(kLiteralHashPlaceholder, from)) {
    out.append(text, from, at - from);
    out += "#{";
    from = at + kLiteralHashPlaceholder.size();
  }
  out.append(text, from);
  text = std::move(out);
}

}  // namespace tavrelo::variable
