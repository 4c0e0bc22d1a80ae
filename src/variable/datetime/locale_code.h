#pragma once

#include <string>
#include <string_view>

namespace tavrelo::variable::datetime {

// The full locale name for one of the fifteen two-letter codes ("id" gives "id_ID", "EN" gives
// "en_US": the text is compared after Unicode lower-casing); any other text unchanged.
std::string resolve_locale_code(std::string_view text);

}  // namespace tavrelo::variable::datetime
