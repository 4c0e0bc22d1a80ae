#pragma once

#include <string>
#include <string_view>

namespace tavrelo::inspect {

// Brings a selector written in any accepted dialect to CSS: document.querySelector(…) /
// querySelectorAll(…) and the console's $(…) / $$(…) with a quoted argument, a pasted element,
// the XPath subset, or plain CSS ("\|" written for "|").
std::string to_css_selector(std::string_view selector);

}  // namespace tavrelo::inspect
