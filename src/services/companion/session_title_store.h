#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::companion {

struct StoredTitle {
  std::string title;
  std::int64_t user_message_count = 0;
};

// The session's summary row's title and count; none without a row.
Result<std::optional<StoredTitle>> read_session_title(std::string_view session_id);

// Writes the cleaned title (nothing when cleaning leaves none), making the summary row with a
// count of 0 when the session has none.
Status store_session_title(std::string_view session_id, std::string_view title);

}  // namespace tavrelo::companion
