#include "clipboard/history/sensitive_purge.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <string>

#include "clipboard/history/history_events.h"
#include "database/shared_connection.h"
#include "utils/json.h"
#include "utils/threads/runtime.h"

namespace tavrelo::clipboard {

namespace {

std::atomic<runtime::Runtime*>& installed_runtime() {
  static std::atomic<runtime::Runtime*> slot{nullptr};
  return slot;
}

void delete_entry(std::int64_t entry_id) {
  (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(auto statement,
                             connection.prepare("DELETE FROM clipboard_history WHERE id = ?1"));
    TAVRELO_TRY(statement.bind_int64(1, entry_id));
    TAVRELO_TRY(statement.run());
    return connection.execute(
        "DELETE FROM clipboard_entry_tags WHERE entry_id NOT IN (SELECT id FROM clipboard_history)");
  });
}

void purge_now(std::int64_t entry_id) {
  delete_entry(entry_id);
  // A purged secret must not live on in a cached page.
  clear_clipboard_page_cache();
  invalidate_clipboard_history_cache();
  emit_clipboard_event(kPurgedEvent, Json{{"entry_id", entry_id}});
}

}  // namespace

void set_purge_runtime(runtime::Runtime* runtime) {
  installed_runtime().store(runtime);
}

runtime::Runtime& purge_runtime() {
  runtime::Runtime* installed = installed_runtime().load();
  return installed != nullptr ? *installed : runtime::process_runtime();
}

void run_sensitive_purge(std::int64_t entry_id, std::uint64_t delay_seconds) {
  auto& runtime = purge_runtime();
  if (delay_seconds <= kPurgeWarningSeconds) {
    runtime.delay(std::chrono::seconds(delay_seconds),
                  [entry_id](const runtime::AbortHandle&) { purge_now(entry_id); });
    return;
  }
  runtime.delay(std::chrono::seconds(delay_seconds - kPurgeWarningSeconds),
                [entry_id, &runtime](const runtime::AbortHandle&) {
                  emit_clipboard_event(kPurgeWarningEvent, Json{{"entry_id", entry_id},
                                                                {"seconds_remaining", kPurgeWarningSeconds}});
                  runtime.delay(std::chrono::seconds(kPurgeWarningSeconds),
                                [entry_id](const runtime::AbortHandle&) { purge_now(entry_id); });
                });
}

std::uint64_t purge_delay_seconds(std::string_view stored) {
  if (stored.starts_with('+')) stored.remove_prefix(1);
  std::uint64_t seconds = 0;
  const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), seconds);
  if (stored.empty() || error != std::errc() || end != stored.data() + stored.size())
    return kDefaultPurgeSeconds;
  return std::max(seconds, kPurgeWarningSeconds);
}

}  // namespace tavrelo::clipboard
