#pragma once

#include "engine/substitution.h"

namespace tavrelo::engine {

// The expansion's records, their values (time stamp included) taken before the keyword was
// erased, written by one blocking task: the last-used time and the usage row go to their writer
// threads, the audit row is written on the shared connection (skipped without a connection), the
// analytics event goes through the analytics recorder (its error logged).
void record_snippet_usage(const UsageRecord& record);

}  // namespace tavrelo::engine
