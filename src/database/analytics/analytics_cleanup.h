#pragma once

#include <string_view>

#include "database/analytics/analytics_event.h"
#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

// Removes every ledger row of one feature; the caller holds the lock.
Status delete_analytics_by_feature(Connection& connection, AnalyticsFeature feature);

// Removes every ledger row of one source id; the caller holds the lock.
Status delete_analytics_by_source(Connection& connection, std::string_view source_id);

}  // namespace tavrelo::database
