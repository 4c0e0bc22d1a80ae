#include "utils/utf8.h"
#include "variable/input/literal_hash.h"
#include "variable/template/fragments.h"
#include "variable/template/template_passes.h"
#include "variable/template/template_patterns.h"
#include "variable/template/text_edit.h"

namespace tavrelo::variable {

namespace {

constexpr std::string_view kCursor = "#{cursor}";

}  // namespace

std::size_t keep_first_cursor(std::string& text) {
  const std::size_t count = count_matches(cursor_pattern(), text);
  if (count < 2) return count;
  const std::size_t first_end = text.find(kCursor) + kCursor.size();
  std::string rest = text.substr(first_end);
  replace_every(rest, kCursor, "");
  text.replace(first_end, std::string::npos, rest);
  return count_matches(cursor_pattern(), text);
}

std::optional<std::int32_t> take_cursor_offset(std::string& text, std::size_t cursors_counted) {
  const std::size_t first = text.find(kCursor);
  if (cursors_counted == 0 || first == std::string::npos) return std::nullopt;
  std::string after = text.substr(first + kCursor.size());
  restore_literal_hashes(after);
  std::size_t visible = 0;
  for (const Fragment& fragment : parse_fragments(after))
    if (const auto* piece = std::get_if<TextFragment>(&fragment)) visible += utf8::count_chars(piece->text);
  replace_every(text, kCursor, "");
  return -static_cast<std::int32_t>(visible);
}

}  // namespace tavrelo::variable
