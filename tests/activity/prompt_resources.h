#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "utils/utf8.h"

namespace tavrelo::activity::tests {

// A prompt file of tests/activity/resources, with its "{}" placeholders filled in order.
inline std::string prompt_resource(const std::string& name, std::initializer_list<std::string> fills = {}) {
  std::ifstream file(std::string(TAVRELO_ACTIVITY_PROMPTS) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::string filled = text.str();
  std::size_t from = 0;
  for (const auto& fill : fills) {
    const std::size_t at = filled.find("{}", from);
    if (at == std::string::npos) return "missing placeholder in " + name;
    filled.replace(at, 2, fill);
    from = at + fill.size();
  }
  return filled;
}

}  // namespace tavrelo::activity::tests
