#pragma once

#include <string>
#include <string_view>

#include "trigger/keyword_match.h"

namespace tavrelo::engine {

// The expansion in the case the keyword was typed in: all upper-case, or each word's first
// character upper-case and the rest lower-case (full Unicode mappings).
std::string adapt_case(std::string_view text, trigger::CaseStyle style);

}  // namespace tavrelo::engine
