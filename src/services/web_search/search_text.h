#pragma once

#include <string>
#include <string_view>

namespace tavrelo::web_search {

// A provider's title or excerpt as plain text: markup dropped, the common entities and escaped
// characters decoded, invisible and control characters removed, white space collapsed to single
// spaces and trimmed. Decoded angle brackets stay: markup goes before decoding.
std::string clean_search_text(std::string_view text);

// The host of an absolute address without any leading "www."; empty when there is no host.
std::string extract_domain(std::string_view address);

}  // namespace tavrelo::web_search
