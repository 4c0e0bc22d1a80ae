#pragma once

#include <string>
#include <string_view>

namespace tavrelo::variable {

// Stands for "#{" in text that must reach the output literally and never be evaluated; the
// evaluator's last step turns it back into "#{".
inline constexpr std::string_view kLiteralHashPlaceholder = "\u200BLITERAL_HASH\u200B";

// `value` made inert for insertion into a template: every "#{" becomes the placeholder and NUL
// bytes (which would open fragment markers) are removed.
std::string escape_outside_value(std::string_view value);

// `text` with every "#{" turned into the placeholder; everything else, NUL included, kept.
std::string escape_variable_openings(std::string_view text);

// Every placeholder in `text` turned back into "#{".
void restore_literal_hashes(std::string& text);

}  // namespace tavrelo::variable
