#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::inspect {

// For text that looks like pasted markup ("<" first, a ">" somewhere): a CSS selector for its
// first element other than html, head and body — "#" + id when it has one, otherwise the tag
// with its attributes (except id, class, style) and its classes. None when there is no element.
std::optional<std::string> selector_from_pasted_element(std::string_view text);

}  // namespace tavrelo::inspect
