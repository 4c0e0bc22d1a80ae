#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text side of smart shorthand: the fixed abbreviation dictionary, the model's prompt and
// the cleaning of its answer.
namespace tavrelo::engine {

// The dictionary word for a text that is exactly one known abbreviation (trimmed, any case).
std::optional<std::string> expand_shorthand_words(std::string_view text);

// `word` in the case the user typed: all capitals (more than one letter typed) stay capitals, a
// leading capital stays leading.
std::string apply_word_case(std::string_view typed, std::string_view word);

// The prompt asking the model to normalise `text`; it ends right after "Hasil:".
std::string shorthand_prompt(std::string_view text);

// The answer without surrounding quotes and blanks and without one leading "Hasil:" label.
std::string strip_result_label(std::string_view answer);

}  // namespace tavrelo::engine
