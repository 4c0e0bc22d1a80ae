#include "utils/utf8.h"
#include "variable/input/literal_hash.h"
#include "variable/template/fragments.h"
#include "variable/template/template_passes.h"
#include "variable/template/template_patterns.h"
#include "variable/template/text_edit.h"

namespace tavrelo::variable {

void keep_first_cursor(std::string& text) {
  if (count_matches(cursor_pattern(), text) < 2) return;
  const std::size_t first_end = text.find(kCursorMarker) + kCursorMarker.size();
  std::string rest = text.substr(first_end);
  replace_every(rest, kCursorMarker, "");
  text.replace(first_end, std::string::npos, rest);
}

std::optional<std::int32_t> take_cursor_offset(std::string& text) {
  const std::size_t first = text.find(kCursorMarker);
  if (first == std::string::npos) return std::nullopt;
  std::string after = text.substr(first + kCursorMarker.size());
  replace_every(after, kCursorMarker, "");
  restore_literal_hashes(after);
  std::size_t visible = 0;
  for (const Fragment& fragment : parse_fragments(after))
    if (const auto* piece = std::get_if<TextFragment>(&fragment)) visible += utf8::count_chars(piece->text);
  replace_every(text, kCursorMarker, "");
  return -static_cast<std::int32_t>(visible);
}

}  // namespace tavrelo::variable
