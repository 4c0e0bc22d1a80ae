#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/history/usage_messages.h"
#include "utils/result.h"

namespace tavrelo::database {

// Told after every batch: how many rows it held and whether the insert succeeded.
using UsageBatchListener = std::function<void(std::size_t rows, const Status& outcome)>;

// "INSERT INTO usage_events (...) VALUES (?1, ?2, ?3, ?4, ?5), (?6, ...)" for `rows` rows.
std::string usage_event_insert_sql(std::size_t rows);

// Collects up to 50 waiting messages into one multi-row INSERT on a connection of its own to
// `database_path`, until the queue closes. Without a path it logs "[STATS] DB path not set"
// and ends. A failed open or batch is logged once per run of failures and loses only that
// batch; the writer stays alive and tries again with the next batch.
void run_usage_event_writer(UsageEventQueue& queue, std::optional<std::string> database_path,
                            const UsageBatchListener& on_batch = {});

}  // namespace tavrelo::database
