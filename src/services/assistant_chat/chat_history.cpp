#include "services/assistant_chat/chat_history.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

#include "database/analytics/analytics_event.h"
#include "database/shared_connection.h"
#include "services/assistant_chat/chat_events.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "utils/rfc3339.h"

namespace tavrelo::assistant_chat {

namespace {

constexpr std::string_view kChatHistoryLogTarget = "assistant_chat";
// A list read 29 whole seconds ago is still served; at 30 s it is read again.
constexpr auto kCacheLife = std::chrono::seconds(30);

struct HistoryCache {
  std::mutex mutex;
  Clock::SteadyTime last_use{};
  std::optional<std::vector<ChatHistoryEntry>> entries;
};

HistoryCache& history_cache() {
  static HistoryCache cache;
  return cache;
}

}  // namespace

Status insert_chat_message(std::string_view role, std::string_view content) {
  const std::string created_at = format_rfc3339(process_clock().now());
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(auto statement,
                             connection.prepare("INSERT INTO chat_history (role, content, created_at) VALUES (?1, ?2, ?3)"));
    TAVRELO_TRY(statement.bind_text(1, role));
    TAVRELO_TRY(statement.bind_text(2, content));
    TAVRELO_TRY(statement.bind_text(3, created_at));
    return statement.run();
  });
}

Result<std::vector<ChatHistoryEntry>> load_chat_history() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::vector<ChatHistoryEntry>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement,
                                 connection.prepare("SELECT role, content FROM chat_history ORDER BY id DESC LIMIT ?1"));
        TAVRELO_TRY(statement.bind_int64(1, static_cast<std::int64_t>(kHistoryRows)));
        std::vector<ChatHistoryEntry> entries;
        while (true) {
          TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
          if (!row) break;
          entries.emplace_back(statement.column_text(0), statement.column_text(1));
        }
        std::reverse(entries.begin(), entries.end());
        return entries;
      });
}

Result<std::vector<ChatHistoryEntry>> get_cached_chat_history() {
  auto& cache = history_cache();
  {
    std::lock_guard lock(cache.mutex);
    const auto now = process_clock().steady_now();
    if (cache.entries && now - cache.last_use < kCacheLife) {
      cache.last_use = now;
      return *cache.entries;
    }
  }
  auto loaded = load_chat_history();
  if (!loaded.ok()) {
    log::warn(kChatHistoryLogTarget, "Cache read/write error, fallback to DB: " + loaded.error_text());
    return loaded;
  }
  std::lock_guard lock(cache.mutex);
  cache.entries = *loaded;
  cache.last_use = process_clock().steady_now();
  return loaded;
}

void invalidate_chat_history_cache() {
  auto& cache = history_cache();
  std::lock_guard lock(cache.mutex);
  cache.entries.reset();
}

Status clear_chat_history() {
  invalidate_chat_history_cache();
  emit_chat_invalidated();
  return database::shared_connection().with_connection([](database::Connection& connection) -> Status {
    TAVRELO_TRY(connection.execute("DELETE FROM chat_history"));
    TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("DELETE FROM analytics_events WHERE feature = ?1"));
    TAVRELO_TRY(statement.bind_text(1, database::analytics_feature_as_str(database::AnalyticsFeature::AiChat)));
    return statement.run();
  });
}

}  // namespace tavrelo::assistant_chat
