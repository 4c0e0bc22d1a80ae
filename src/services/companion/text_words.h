#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrelo::companion {

// The words of `text` split at runs of Unicode white space.
std::vector<std::string> white_space_words(std::string_view text);

}  // namespace tavrelo::companion
