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

// Keeps only the first "#{cursor}"; returns how many remain (0 or 1).
std::size_t keep_first_cursor(std::string& text);
// Removes the cursor markers and gives minus the visible characters after the first one.
std::optional<std::int32_t> take_cursor_offset(std::string& text, std::size_t cursors_counted);

// "#{script:CODE}" with balanced braces.
void run_scripts(std::string& text, const PassContext& context);

// "#{inspect:...}" when enabled.
void evaluate_inspect_variables(std::string& text, const PassContext& context);

// "#{ai:PROMPT}" becomes a completion marker holding the evaluated, masked prompt.
void insert_ai_markers(std::string& text, const PassContext& context);

}  // namespace tavrelo::variable
