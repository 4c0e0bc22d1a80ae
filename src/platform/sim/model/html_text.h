#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a simulated application reads an "HTML Format" payload it is asked to paste.
namespace tavrelo::platform::sim {

// The part between the header's StartFragment and EndFragment offsets; none when they are
// missing or do not fit the payload.
std::optional<std::string> html_fragment(std::string_view payload);
// The text a plain editor keeps of HTML: tags dropped, line breaks for <br> and block ends,
// the common entities decoded.
std::string html_to_text(std::string_view html);

}  // namespace tavrelo::platform::sim
