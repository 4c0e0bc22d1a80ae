#pragma once

#include <cstdint>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::clipboard {

inline constexpr std::string_view kNegativeStorageLimit = "Storage limit must be 0 or more";

// Deletes the oldest entries that are not favourites until at most `limit` of them remain and
// answers how many that were; favourites are never counted or deleted. A negative limit is
// refused (it would delete every entry and answer more than it deleted). A deletion drops the
// history caches and tells the pages.
Result<std::int64_t> enforce_clipboard_storage_limit(std::int64_t limit);

}  // namespace tavrelo::clipboard
