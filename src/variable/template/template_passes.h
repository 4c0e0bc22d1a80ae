#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"
#include "variable/template/template_services.h"
#include "variable/template/template_types.h"

// The evaluation passes, one file per family; the evaluator runs them in order on one text.
namespace tavrelo::variable {

using NestedEvaluation = std::function<Result<EvaluationResult>(std::string_view text)>;

struct PassContext {
  const TemplateServices& services;
  const CaptureContext& capture;
  NestedEvaluation evaluate_snippet;    // one level deeper
  NestedEvaluation evaluate_ai_prompt;  // a prompt as a template of its own
};

// Each "#{snippet:KEYWORD}" in turn, evaluated one level deeper; fails with the nested error.
Status expand_nested_snippets(std::string& text, const PassContext& context);

// "#{clipboard}", "#{selection}" and "#{browser_url}".
void insert_captured_values(std::string& text, const PassContext& context);

// "#{password[:N]}" and "#{random:A|B}".
void insert_passwords(std::string& text);
void insert_random_choices(std::string& text);

// The caret marker. Outside values never carry a live one (their "#{" is escaped); a script's
// value may, and the caret pass then consumes it like one the template wrote.
inline constexpr std::string_view kCursorMarker = "#{cursor}";

// Keeps only the first "#{cursor}" written so far.
void keep_first_cursor(std::string& text);
// Removes every cursor marker and gives minus the visible characters after the first one; none
// when the text holds no marker.
std::optional<std::int32_t> take_cursor_offset(std::string& text);

// "#{script:CODE}" with balanced braces; each value goes in inert but for its caret markers.
void run_scripts(std::string& text, const PassContext& context);

// "#{inspect:...}" when enabled.
void evaluate_inspect_variables(std::string& text, const PassContext& context);

// "#{ai:PROMPT}" becomes a completion marker holding the evaluated, masked prompt.
void insert_ai_markers(std::string& text, const PassContext& context);

}  // namespace tavrelo::variable
