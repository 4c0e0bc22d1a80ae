#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "clipboard/recommendations/proposal_filter.h"
#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::clipboard::recommendations {

inline constexpr std::size_t kRowsPerInsert = 50;

// Writes the rows in one transaction: full chunks of kRowsPerInsert as one statement each, the
// rest one by one. A new group is inserted with both times `now`; a known open one gets the new
// count and `last_seen_at`; a dismissed one is left as it is. Any failure rolls everything back.
// The caller holds the connection's lock.
Status upsert_recommendations(database::Connection& connection, std::span<const RecommendationRow> rows,
                              std::string_view now);

}  // namespace tavrelo::clipboard::recommendations
