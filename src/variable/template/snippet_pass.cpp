#include "utils/utf8.h"
#include "variable/input/literal_hash.h"
#include "variable/template/template_passes.h"
#include "variable/template/template_patterns.h"

namespace tavrelo::variable {

namespace {

// The nested result made inert for this level: its variables were all evaluated already, so
// every "#{" left in it is escaped, except the caret marker put back for this level's cursor
// passes. Nothing the nested text holds can then bring back a snippet variable and repeat the
// pass forever. Its fragment markers (AI completions above all) are kept.
std::string inert_nested_text(const EvaluationResult& nested) {
  if (!nested.cursor_offset) return escape_variable_openings(nested.text);
  const auto length = static_cast<std::int64_t>(utf8::count_chars(nested.text));
  const std::int64_t position = std::max<std::int64_t>(0, length + *nested.cursor_offset);
  const std::size_t split = utf8::first_chars(nested.text, static_cast<std::size_t>(position)).size();
  return escape_variable_openings(std::string_view(nested.text).substr(0, split)) +
         std::string(kCursorMarker) + escape_variable_openings(std::string_view(nested.text).substr(split));
}

}  // namespace

Status expand_nested_snippets(std::string& text, const PassContext& context) {
  while (auto match = snippet_pattern().find(text)) {
    const std::string variable(match->text());
    const std::string keyword(*match->group(1));
    const std::string source =
        context.services.find_snippet_text(keyword).value_or("[Snippet not found: " + keyword + "]");
    TAVRELO_ASSIGN_OR_RETURN(EvaluationResult nested, context.evaluate_snippet(source));
    text.replace(text.find(variable), variable.size(), inert_nested_text(nested));
  }
  return {};
}

}  // namespace tavrelo::variable
