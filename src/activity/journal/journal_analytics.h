#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "database/analytics/analytics_event.h"
#include "utils/result.h"

// The journal's usage events in the main database, keyed by the journal's opaque source id.
namespace tavrelo::activity {

// One "journal" event on the journal surface for `raw_source_id` (a journal id or a day). A given
// text counts its characters and its support topic. Takes the shared connection's lock; callers
// ignore the failure.
Status record_journal_analytics(database::AnalyticsAction action, bool success,
                                std::string_view raw_source_id,
                                std::optional<std::string_view> text = std::nullopt,
                                std::optional<std::int64_t> duration_ms = std::nullopt);

// Removes every usage event of one journal under the shared connection's lock ("Database not
// initialized" before storage is open).
Status delete_journal_usage(std::string_view journal_id);

}  // namespace tavrelo::activity
