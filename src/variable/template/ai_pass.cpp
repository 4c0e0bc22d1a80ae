#include "variable/input/literal_hash.h"
#include "variable/template/fragments.h"
#include "variable/template/template_passes.h"
#include "variable/template/text_edit.h"

namespace tavrelo::variable {

namespace {

constexpr std::string_view kPrefix = "#{ai:";

std::optional<BracedVariable> first_closed_ai_variable(std::string_view text) {
  for (std::size_t from = 0;;) {
    const BracedSearch search = find_braced_variable(text, kPrefix, from);
    if (search.start == std::string_view::npos) return std::nullopt;
    if (search.variable) return search.variable;
    from = search.start + kPrefix.size();
  }
}

bool masking_enabled(const TemplateServices& services) {
  return services.read_preference("ai_privacy_masking") != std::optional<std::string>("false");
}

}  // namespace

void insert_ai_markers(std::string& text, const PassContext& context) {
  while (auto variable = first_closed_ai_variable(text)) {
    auto prompt = context.evaluate_ai_prompt(variable->body);
    if (!prompt) {
      text = "[AI Evaluation Error: " + prompt.error_text() + "]";
      return;
    }
    std::string evaluated = std::move(prompt->text);
    if (masking_enabled(context.services)) evaluated = context.services.mask_sensitive_text(evaluated);
    // Escaped so that nothing inside the prompt is taken for a variable (a caret marker above
    // all) before the last step restores it.
    text.replace(variable->start, variable->end - variable->start,
                 ai_marker(escape_outside_value(evaluated)));
  }
}

}  // namespace tavrelo::variable
