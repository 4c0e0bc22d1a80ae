#pragma once

#include "engine/substitution.h"

namespace tavrelo::engine {

// The expansion's records, all before the keyword is erased: the last-used time and the usage
// row go to their writer threads, the audit row is written on the shared connection (skipped
// without one), the analytics event through the analytics recorder (its error logged).
void record_snippet_usage(const UsageRecord& record);

}  // namespace tavrelo::engine
