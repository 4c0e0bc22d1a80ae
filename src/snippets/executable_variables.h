#pragma once

#include <string_view>

namespace tavrelo::snippets {

// Whether a snippet's text holds a variable that runs code or fetches pages on the device that
// expands it: text from a file or a peer must not bring these in unseen.
inline bool holds_executable_variable(std::string_view text) {
  for (const std::string_view variable : {"#{script:", "#{inspect:"})
    if (text.find(variable) != std::string_view::npos) return true;
  return false;
}

}  // namespace tavrelo::snippets
