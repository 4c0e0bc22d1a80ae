#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "snippet_engine/types/snippet.h"
#include "trigger/keyword_match.h"

namespace tavrelo::trigger {

// What every start of a snippet expansion hands to the substitution engine.
struct SubstitutionRequest {
  snippets::Snippet snippet;
  bool is_manual = false;  // menu, shortcut or suggestion: nothing typed, nothing erased
  bool trailing_space = false;
  CaseStyle case_style = CaseStyle::Original;
  bool dry_run = false;
  // Characters the user typed after the keyword before the keys were held: erased with the
  // keyword and typed again after the expansion.
  std::string typed_ahead;
  // The snippet's text is final (outside text evaluated by its caller): nothing is captured,
  // asked or evaluated, and no step marker in it runs. `caret_offset` then places the caret.
  bool literal_text = false;
  std::optional<std::int32_t> caret_offset;
};

}  // namespace tavrelo::trigger
