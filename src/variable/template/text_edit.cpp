#include "variable/template/text_edit.h"

namespace tavrelo::variable {

void replace_every(std::string& text, std::string_view needle, std::string_view replacement) {
  std::size_t at = text.find(needle);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find(needle, from)) {
    out.append(text, from, at - from);
    out += replacement;
    from = at + needle.size();
  }
  out.append(text, from);
  text = std::move(out);
}

BracedSearch find_braced_variable(std::string_view text, std::string_view prefix, std::size_t from) {
  BracedSearch search;
  search.start = text.find(prefix, from);
  if (search.start == std::string_view::npos) return search;
  const std::size_t body_start = search.start + prefix.size();
  int depth = 1;
  for (std::size_t i = body_start; i < text.size(); ++i) {
    if (text[i] == '{')
      ++depth;
    else if (text[i] == '}' && --depth == 0) {
      search.variable = BracedVariable{search.start, i + 1, text.substr(body_start, i - body_start)};
      break;
    }
  }
  return search;
}

}  // namespace tavrelo::variable
