#pragma once

// Room src/variable: template variables and evaluation. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <string_view>

#include "utils/clock.h"
#include "utils/result.h"
#include "variable/template/template_services.h"
#include "variable/template/template_types.h"

namespace tavrelo::variable {

inline constexpr unsigned kMaxSnippetDepth = 5;
inline constexpr std::string_view kNestingDepthExceeded =
    "Maximum snippet nesting depth exceeded (possible infinite loop)";

// The template language: turns a text's "#{...}" variables into their values. Evaluation keeps
// no state between calls, so one evaluator serves any number of threads.
class TemplateEvaluator {
 public:
  explicit TemplateEvaluator(TemplateServices services = {});

  // The entry point for every caller: entry checks, markup stripping, then evaluation.
  Result<EvaluationResult> evaluate_variables(std::string_view text, const CaptureContext& capture) const;

  // The ordered passes at nesting `depth` (0 for the expanded text).
  Result<EvaluationResult> evaluate_template(std::string_view text, const CaptureContext& capture,
                                             unsigned depth) const;

  // Expansion outside the typing path: input form first, then the clipboard when the text asks
  // for it, then evaluate_variables.
  Result<EvaluationResult> expand_snippet_text(std::string_view text) const;

  const TemplateServices& services() const { return services_; }

 private:
  struct Budget;
  struct Frame {
    unsigned depth;
    unsigned ai_depth;  // prompts evaluated inside prompts
  };
  Result<EvaluationResult> evaluate_at(std::string_view text, const CaptureContext& capture, Frame frame,
                                       Budget& budget) const;

  TemplateServices services_;
};

// Text from outside (clipboard history, a peer's copy) evaluated once with only the variables that
// compute from the text itself and the clock: dates, random choices, passwords and the caret.
// Snippet references, captures, the browser address, input forms, scripts, inspect and AI
// variables stay as written, so such a text can neither read nor send anything. The result is
// final: callers hand it on as literal text and never evaluate it again. Errors: the entry checks.
Result<EvaluationResult> evaluate_outside_text(std::string_view text, const Clock& clock = process_clock());

}  // namespace tavrelo::variable
