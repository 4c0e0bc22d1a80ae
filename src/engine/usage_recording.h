#pragma once

#include "engine/substitution.h"

namespace tavrelo::engine {

// The expansion's records, all taken before the keyword is erased: the last-used time and the
// usage row go to their writer threads, the audit row is written on the shared connection by a
// blocking task (skipped without a connection), the analytics event goes through the analytics
// recorder (its error logged).
void record_snippet_usage(const UsageRecord& record);

}  // namespace tavrelo::engine
