#pragma once

#include <string_view>

#include "utils/result.h"

namespace tavrelo::services {

// Set one flag (the new value, not a flip) and stamp the modification time; no analytics, no
// embedding work.
Status set_snippet_favorite(std::string_view uuid, bool is_favorite);
Status set_snippet_enabled(std::string_view uuid, bool enabled);

}  // namespace tavrelo::services
