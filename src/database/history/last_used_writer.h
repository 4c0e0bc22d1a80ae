#pragma once

#include "database/history/usage_messages.h"

namespace tavrelo::database {

// Writes each message's `last_used_at` through the shared connection, one UPDATE at a time,
// until the queue closes. Failures and a missing connection are ignored.
void run_last_used_writer(LastUsedQueue& queue);

}  // namespace tavrelo::database
