// The companion's session list over a large store: 1,000 sessions of 100 messages each (half of
// them the user's), every session with its summary row.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "database/connection.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "services/companion/session_list.h"

namespace {

namespace fs = std::filesystem;
using tavrelo::database::Connection;

constexpr int kSessions = 1'000;
constexpr int kMessagesPerSession = 100;

// Rows written in one transaction; times spread over a month so that sessions interleave.
void seed(Connection& connection) {
  (void)connection.execute("BEGIN");
  auto message = connection.prepare(
      "INSERT INTO companion_chat_history (session_id, role, content, created_at) VALUES (?1, ?2, ?3, "
      "datetime('2026-01-01 00:00:00', ?4))");
  auto session = connection.prepare(
      "INSERT INTO companion_sessions (session_id, title, created_at, updated_at, title_updated_at, "
      "user_message_count) VALUES (?1, ?2, datetime('2026-01-01 00:00:00', ?3), datetime('2026-01-01 00:00:00', ?3), "
      "NULL, ?4)");
  for (int m = 0; m < kMessagesPerSession; ++m) {
    for (int s = 0; s < kSessions; ++s) {
      const std::string id = "session-" + std::to_string(s);
      const std::string offset = "+" + std::to_string(m * 1'000 + s) + " seconds";
      message->reset();
      (void)message->bind_text(1, id);
      (void)message->bind_text(2, m % 2 == 0 ? "user" : "ai");
      (void)message->bind_text(3, "Captured context:\nForeground app: Code.exe\n\nQuestion number " +
                                      std::to_string(m) + " about the build of module " + std::to_string(s));
      (void)message->bind_text(4, offset);
      (void)message->run();
    }
  }
  for (int s = 0; s < kSessions; ++s) {
    session->reset();
    (void)session->bind_text(1, "session-" + std::to_string(s));
    (void)session->bind_text(2, "Build Question " + std::to_string(s));
    (void)session->bind_text(3, "+" + std::to_string(kMessagesPerSession * 1'000 + s) + " seconds");
    (void)session->bind_int64(4, kMessagesPerSession / 2);
    (void)session->run();
  }
  (void)connection.execute("COMMIT");
  // As a store that has lived a while: its pages in the main file, not in the write-ahead log.
  (void)connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

void BM_ListCompanionSessions(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("tavrelo-bench-companion-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  if (!tavrelo::database::initialize_storage(folder).database_ready) {
    state.SkipWithError("storage did not start");
    return;
  }
  (void)tavrelo::database::shared_connection().with_connection([](Connection& connection) -> tavrelo::Status {
    seed(connection);
    return {};
  });
  std::size_t listed = 0;
  for (auto _ : state) {
    auto sessions = tavrelo::companion::list_companion_sessions();
    listed = sessions.ok() ? sessions->size() : 0;
    benchmark::DoNotOptimize(sessions);
  }
  state.SetLabel(std::to_string(listed) + " sessions of " + std::to_string(kSessions * kMessagesPerSession) +
                 " messages");
  tavrelo::database::shared_connection().clear();
  fs::remove_all(folder);
}
BENCHMARK(BM_ListCompanionSessions)->Unit(benchmark::kMillisecond);

}  // namespace
