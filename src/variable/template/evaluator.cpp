#include "variable/template/evaluator.h"

#include "variable/datetime/datetime_variables.h"
#include "variable/input/input_variables.h"
#include "variable/input/literal_hash.h"
#include "variable/template/entry_checks.h"
#include "variable/template/template_passes.h"

namespace tavrelo::variable {

// Prompts restart at depth 0, so snippets reaching themselves through "#{ai:...}" and wide
// trees of nested snippets are bounded by these instead of the depth guard alone.
struct TemplateEvaluator::Budget {
  static constexpr unsigned kMaxAiDepth = kMaxSnippetDepth;
  static constexpr std::size_t kMaxNestedEvaluations = 1000;
  std::size_t nested_evaluations = 0;
};

namespace {

// The caret taken out and every escaped opening put back: nothing is evaluated after this.
EvaluationResult finished_result(std::string text) {
  EvaluationResult result;
  result.cursor_offset = take_cursor_offset(text);
  restore_literal_hashes(text);
  result.text = std::move(text);
  return result;
}

}  // namespace

TemplateEvaluator::TemplateEvaluator(TemplateServices services)
    : services_(complete_template_services(std::move(services))) {}

Result<EvaluationResult> TemplateEvaluator::evaluate_variables(std::string_view text,
                                                               const CaptureContext& capture) const {
  TAVRELO_TRY(check_template_input(text));
  return evaluate_template(strip_variable_markup(text), capture, 0);
}

Result<EvaluationResult> TemplateEvaluator::evaluate_template(std::string_view text,
                                                              const CaptureContext& capture,
                                                              unsigned depth) const {
  Budget budget;
  return evaluate_at(text, capture, Frame{depth, 0}, budget);
}

Result<EvaluationResult> TemplateEvaluator::evaluate_at(std::string_view source,
                                                        const CaptureContext& capture, Frame frame,
                                                        Budget& budget) const {
  if (frame.depth > kMaxSnippetDepth || frame.ai_depth > Budget::kMaxAiDepth ||
      budget.nested_evaluations > Budget::kMaxNestedEvaluations)
    return make_error(std::string(kNestingDepthExceeded));

  auto nested = [&](Frame inner) {
    return [this, &capture, &budget, inner](std::string_view text) {
      ++budget.nested_evaluations;
      return evaluate_at(text, capture, inner, budget);
    };
  };
  const PassContext context{services_, capture, nested({frame.depth + 1, frame.ai_depth}),
                            nested({0, frame.ai_depth + 1})};

  std::string text(source);
  TAVRELO_TRY(expand_nested_snippets(text, context));
  insert_captured_values(text, context);
  datetime::expand_datetime_variables(text);
  insert_passwords(text);
  insert_random_choices(text);
  keep_first_cursor(text);
  run_scripts(text, context);
  evaluate_inspect_variables(text, context);
  insert_ai_markers(text, context);
  return finished_result(std::move(text));
}

Result<EvaluationResult> TemplateEvaluator::expand_snippet_text(std::string_view source) const {
  std::string text(source);
  if (has_unescaped_input_variable(text)) {
    TAVRELO_ASSIGN_OR_RETURN(text, services_.resolve_input_variables(text));
  }
  CaptureContext capture;
  if (text.find("#{clipboard}") != std::string::npos || text.find("#{selection}") != std::string::npos) {
    capture.clipboard = services_.read_clipboard_text();
    capture.selection = capture.clipboard;
  }
  return evaluate_variables(text, capture);
}

Result<EvaluationResult> evaluate_outside_text(std::string_view source, const Clock& clock) {
  // No markup stripping either: outside text keeps every character that is not one of these
  // variables.
  TAVRELO_TRY(check_template_input(source));
  std::string text(source);
  datetime::expand_datetime_variables(text, clock);
  insert_passwords(text);
  insert_random_choices(text);
  keep_first_cursor(text);
  return finished_result(std::move(text));
}

}  // namespace tavrelo::variable
