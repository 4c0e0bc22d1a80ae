#pragma once

#include <string_view>
#include <vector>

namespace tavrelo::webui {

// The text of every inline script element of an HTML document (a "script" element without a
// "src" attribute), exactly as it stands between its tags: the text a policy hash covers.
std::vector<std::string_view> inline_scripts(std::string_view html);

}  // namespace tavrelo::webui
