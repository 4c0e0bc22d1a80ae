#pragma once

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
};

}  // namespace tavrelo::trigger
