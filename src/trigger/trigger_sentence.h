#pragma once

#include <optional>
#include <string_view>

#include "trigger/trigger_environment.h"

namespace tavrelo::trigger {

// The sentence the smart-shorthand trigger ends: `before` is `buffer` without the trigger text.
// A line break, "!" or "?" starts a sentence; so does a full stop, except between two digits
// (3.14) and after a known abbreviation ("jl.", "no." …). Trailing punctuation before the trigger
// is not a sentence by itself. The erase count covers the sentence and the trigger; the leading
// space is owed when the sentence followed ".", "!" or "?" directly.
std::optional<ShorthandSentence> extract_trigger_sentence(std::string_view buffer, std::string_view before);

}  // namespace tavrelo::trigger
