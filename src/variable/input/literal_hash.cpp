#include "variable/input/literal_hash.h"

namespace tavrelo::variable {

std::string escape_outside_value(std::string_view value) {
  // NUL goes first so that "#", NUL, "{" cannot close up into an unescaped "#{".
  std::string without_nul;
  without_nul.reserve(value.size());
  for (char c : value)
    if (c != '\0') without_nul += c;
  std::string out;
  out.reserve(without_nul.size());
  for (std::size_t i = 0; i < without_nul.size(); ++i) {
    if (without_nul[i] == '#' && i + 1 < without_nul.size() && without_nul[i + 1] == '{') {
      out += kLiteralHashPlaceholder;
      ++i;
    } else {
      out += without_nul[i];
    }
  }
  return out;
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
