#include "database/history/usage_event_writer.h"

#include <chrono>

#include "database/connection.h"
#include "database/schema.h"
#include "utils/log.h"

namespace tavrelo::database {

namespace {

constexpr std::string_view kUsageEventWriterLogTarget = "tavrelo_lib::database::history";
constexpr auto kWriterBusyTimeout = std::chrono::seconds(10);

std::vector<UsageEvent> next_batch(UsageEventQueue& queue, UsageEvent first) {
  std::vector<UsageEvent> batch;
  batch.reserve(kUsageBatchLimit);
  batch.push_back(std::move(first));
  while (batch.size() < kUsageBatchLimit) {
    auto more = queue.try_pop();
    if (!more) break;
    batch.push_back(std::move(*more));
  }
  return batch;
}

Status insert_batch(Connection& connection, const std::vector<UsageEvent>& batch) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(usage_event_insert_sql(batch.size())));
  int index = 1;
  for (const auto& event : batch) {
    TAVRELO_TRY(statement.bind_text(index++, event.snippet_uuid));
    TAVRELO_TRY(statement.bind_text(index++, event.snippet_keyword));
    TAVRELO_TRY(statement.bind_text(index++, event.snippet_name));
    TAVRELO_TRY(statement.bind_int64(index++, event.snippet_char_count));
    TAVRELO_TRY(statement.bind_text(index++, event.triggered_at));
  }
  return statement.run();
}

Result<Connection> open_writer_connection(const std::string& path) {
  TAVRELO_ASSIGN_OR_RETURN(Connection connection, Connection::open(path));
  (void)connection.set_busy_timeout(kWriterBusyTimeout);
  (void)connection.execute(kWalSynchronousPragma);
  return connection;
}

// Keeps the writer's connection, opening it again after a failed open, and logs a run of
// failures once instead of once per batch.
class UsageEventSink {
 public:
  explicit UsageEventSink(std::string path) : path_(std::move(path)) {}

  Status write(const std::vector<UsageEvent>& batch) {
    if (!connection_) {
      auto opened = open_writer_connection(path_);
      if (!opened.ok()) {
        note_failure("[STATS] Failed to open writer DB connection", opened.error_text(), batch.size());
        return opened.error();
      }
      connection_.emplace(std::move(opened).value());
    }
    Status outcome = insert_batch(*connection_, batch);
    if (outcome.ok()) {
      if (failing_) log::info(kUsageEventWriterLogTarget, "[STATS] Usage event writing recovered");
      failing_ = false;
    } else {
      note_failure("[STATS] Usage event batch lost", outcome.error_text(), batch.size());
    }
    return outcome;
  }

 private:
  void note_failure(std::string_view message, const std::string& error, std::size_t rows) {
    if (!failing_)
      log::warn(kUsageEventWriterLogTarget,
                std::string(message) + " rows=" + std::to_string(rows) + " e=" + error);
    failing_ = true;
  }

  std::string path_;
  std::optional<Connection> connection_;
  bool failing_ = false;
};

}  // namespace

std::string usage_event_insert_sql(std::size_t rows) {
  std::string sql =
      "INSERT INTO usage_events (snippet_uuid, snippet_keyword, snippet_name, snippet_char_count, triggered_at) "
      "VALUES ";
  for (std::size_t row = 0; row < rows; ++row) {
    if (row > 0) sql += ", ";
    sql += "(";
    for (std::size_t column = 1; column <= 5; ++column) {
      if (column > 1) sql += ", ";
      sql += '?';
      sql += std::to_string(5 * row + column);
    }
    sql += ")";
  }
  return sql;
}

void run_usage_event_writer(UsageEventQueue& queue, std::optional<std::string> database_path,
                            const UsageBatchListener& on_batch) {
  if (!database_path) {
    log::error(kUsageEventWriterLogTarget, "[STATS] DB path not set");
    return;
  }
  UsageEventSink sink(std::move(*database_path));
  while (auto first = queue.pop()) {
    const auto batch = next_batch(queue, std::move(*first));
    const Status outcome = sink.write(batch);
    if (on_batch) on_batch(batch.size(), outcome);
  }
}

}  // namespace tavrelo::database
