#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

inline constexpr std::string_view kRetentionPreference = "clipboard_retention";
inline constexpr std::string_view kDefaultRetention = "7 days";

// The date modifier of a retention text such as "30 days", "2 Months" or "1 year": "-30 days";
// anything else (no number, below 1, another unit) gives "-7 days".
std::string retention_modifier(std::string_view retention);

// Deletes entries older than the retention window before `now` (favourites and pinned entries
// too); their tags go with them by the schema's delete trigger; the caller holds the connection's lock. The
// number of deleted entries.
Result<std::int64_t> apply_clipboard_retention(database::Connection& connection, std::string_view retention,
                                               Clock::WallTime now);

// The stored retention text, "7 days" when missing or unreadable.
std::string read_retention(database::Connection& connection);

}  // namespace tavrelo::clipboard
