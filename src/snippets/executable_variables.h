#pragma once

#include <string_view>

#include "snippet_engine/types/variable_markup.h"

namespace tavrelo::snippets {

// Whether a snippet's text holds a variable that runs code or fetches pages on the device that
// expands it, read as the evaluator reads it: text from a file or a peer must not bring these in
// unseen. Every import and the LAN sync merge ask this one question.
inline bool holds_executable_variable(std::string_view text) {
  return reaches_executable_variable(text);
}

}  // namespace tavrelo::snippets
