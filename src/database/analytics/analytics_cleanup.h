#pragma once

#include "database/analytics/analytics_event.h"
#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

// Removes every ledger row of one feature; the caller holds the lock.
Status delete_analytics_by_feature(Connection& connection, AnalyticsFeature feature);

}  // namespace tavrelo::database
