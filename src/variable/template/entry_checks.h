#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "snippet_engine/types/variable_markup.h"
#include "utils/result.h"

namespace tavrelo::variable {

inline constexpr std::size_t kMaxTemplateBytes = 1'000'000;

// The first failing check: NUL byte, over-long text, invalid UTF-8.
Status check_template_input(std::string_view text);

// The markup stripping lives beside the import guard that must read texts the same way.
using snippets::strip_variable_markup;

}  // namespace tavrelo::variable
