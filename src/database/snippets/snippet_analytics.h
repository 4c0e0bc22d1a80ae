#pragma once

#include <string_view>

#include "database/analytics/analytics_event.h"
#include "database/connection.h"
#include "snippet_engine/types/snippet.h"
#include "utils/result.h"

namespace tavrelo::database {

// One "tavrelo" usage event for a stored snippet (its uuid only as an opaque id, its text only
// as a character count). The caller holds the lock; a failure is not reported.
void record_snippet_saved_event(Connection& connection, const snippets::Snippet& snippet,
                                AnalyticsAction action);

// Removes the ledger rows of one source id; the caller holds the lock.
Status delete_analytics_by_source(Connection& connection, std::string_view source_id);

}  // namespace tavrelo::database
