#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::variable {

inline constexpr std::size_t kMaxTemplateBytes = 1'000'000;

// The first failing check: NUL byte, over-long text, invalid UTF-8.
Status check_template_input(std::string_view text);

// Drops markup tags inside variables ('#{date:<b>YYYY</b>}' -> '#{date:YYYY}'); text outside
// variables is never changed. A tag left open inside one variable ends with that variable.
std::string strip_variable_markup(std::string_view text);

}  // namespace tavrelo::variable
