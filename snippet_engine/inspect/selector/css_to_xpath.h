#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::inspect {

// Translates a CSS selector list into an XPath 1.0 expression that selects, from the document
// root, every element matching any member of the list. Supported: type, universal, #id, .class,
// attribute selectors (= ~= |= ^= $= *=), the combinators " ", ">", "+", "~", and the structural
// pseudo-classes (:first-child … :nth-last-of-type(), :not(), :empty, :root) plus :checked,
// :disabled and :link. Fails with a description: the kind of error and the offending token.
Result<std::string> css_to_xpath(std::string_view selector);

// The same list, matched among the descendants of the context node only (as an element's own
// query does): every member path starts at "." instead of the document root.
Result<std::string> css_to_relative_xpath(std::string_view selector);

// An XPath string literal for any text (concat() when both quote kinds occur).
std::string xpath_literal(std::string_view text);

}  // namespace tavrelo::inspect
