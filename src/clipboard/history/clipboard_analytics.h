#pragma once

#include <cstdint>
#include <string_view>

#include "database/analytics/analytics_event.h"
#include "database/connection.h"

namespace tavrelo::clipboard {

// Counts one use of a history entry for statistics, on the caller's locked connection. Text
// entries count their characters; failures are ignored.
void record_clipboard_analytics(database::Connection& connection, std::int64_t entry_id,
                                database::AnalyticsAction action, std::string_view content,
                                std::string_view content_type, std::string_view occurred_at);

}  // namespace tavrelo::clipboard
