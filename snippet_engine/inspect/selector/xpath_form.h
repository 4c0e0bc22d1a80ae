#pragma once

#include <string>
#include <string_view>

namespace tavrelo::inspect {

// True for the XPath-like dialect: text beginning with "/" or "*[".
bool is_xpath_form(std::string_view selector);

// Rewrites the XPath subset (ids, attribute tests, indexes, "/" and "//" steps) as CSS.
// Example: "/html/body/div[2]/p" becomes "html > body > div:nth-of-type(2) > p".
std::string xpath_form_to_css(std::string_view selector);

}  // namespace tavrelo::inspect
