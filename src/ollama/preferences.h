#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::ollama {

// A preference as stored, where a failed read counts as no value.
std::optional<std::string> read_optional_preference(std::string_view key);

// Whitespace trimmed from both ends (ASCII and the usual Unicode blanks are not distinguished).
std::string_view trim_blank(std::string_view text);

}  // namespace tavrelo::ollama
