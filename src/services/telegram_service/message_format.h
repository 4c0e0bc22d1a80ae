#pragma once

#include <string>
#include <string_view>

namespace tavrelo::telegram {

// The HTML message for a clipboard text: a link when the trimmed text is one http(s) address
// without white space, else a plain-text code block. Both wrap the whole escaped text, its white
// space at the ends kept.
std::string clipboard_text_message(std::string_view text);

}  // namespace tavrelo::telegram
