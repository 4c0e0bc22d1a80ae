#include "services/statistics/statistics_fixture.h"

#include "commands/system/statistics_commands.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "support/shared_sql.h"
#include "utils/rfc3339.h"

namespace tavrelo::testing {

StatisticsFixture::StatisticsFixture() {
  set_process_clock(clock_);
  auto registry = std::make_shared<commands::CommandRegistry>();
  commands::register_statistics_commands(*registry);
  router_ = std::make_unique<commands::Router>(std::move(registry), runtime_);
}

StatisticsFixture::~StatisticsFixture() {
  runtime_.wait_idle();
  database::shared_connection().clear();
  database::record_database_path(std::nullopt);
  set_process_clock(std::make_shared<RealClock>());
}

void StatisticsFixture::SetUp() {
  set_now("2025-03-05T10:00:00Z");
  ASSERT_TRUE(database::initialize_storage(temp_ / "data").database_ready);
}

Result<Json> StatisticsFixture::call(const std::string& command, Json args) {
  return router_->invoke_and_wait({"main", command, std::move(args)});
}

Json StatisticsFixture::ok(const std::string& command, Json args) {
  return expect_ok(command, call(command, std::move(args)));
}

void StatisticsFixture::set_now(std::string_view rfc3339) { clock_->set_wall_time(parse_rfc3339(rfc3339).value()); }

std::string StatisticsFixture::sql_text(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

void StatisticsFixture::expansion(std::string_view at, std::string_view uuid, std::int64_t characters) {
  execute_shared_sql(
      "INSERT INTO usage_events (snippet_uuid, snippet_keyword, snippet_name, snippet_char_count, triggered_at) "
      "VALUES (" + sql_text(uuid) + ", " + sql_text(std::string(uuid) + "-key") + ", " +
      sql_text(std::string(uuid) + " name") + ", " + std::to_string(characters) + ", " + sql_text(at) + ")");
}

void StatisticsFixture::expansions(std::string_view at, int count, std::string_view uuid) {
  for (int i = 0; i < count; ++i) expansion(at, uuid);
}

void StatisticsFixture::event(const Event& e, int times) {
  for (int i = 0; i < times; ++i) {
    execute_shared_sql(
        "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, surface, quantity, "
        "character_count, duration_ms, focus_duration_ms, result_count, support_context, legacy, created_at) "
        "VALUES ('e" + std::to_string(++rows_) + "', " + sql_text(e.occurred_at) + ", " + sql_text(e.feature) +
        ", " + sql_text(e.action) + ", " + sql_text(e.outcome) + ", 'background', 1, " +
        std::to_string(e.character_count) + ", " + e.duration_ms + ", " + e.focus_duration_ms + ", " +
        e.result_count + ", " + std::to_string(e.support_context) + ", 0, " + sql_text(e.occurred_at) + ")");
  }
}

void StatisticsFixture::snippet(const Snippet& s) {
  execute_shared_sql(
      "INSERT INTO snippets (uuid, name, keyword, snippet, group_id, enabled, ai_generated, embedding, is_deleted, "
      "created_at, modified_at) VALUES (" + sql_text(s.uuid) + ", 'n', " + sql_text("k" + s.uuid) + ", 'x', " +
      s.group_id + ", " + std::to_string(s.enabled) + ", " + std::to_string(s.ai_generated) + ", " +
      (s.embedded ? "x'00'" : "NULL") + ", " + std::to_string(s.deleted) + ", 't', 't')");
}

void StatisticsFixture::completed_task(std::string_view completed_at, bool deleted) {
  execute_shared_sql("INSERT INTO todo_tasks (id, title, status, is_deleted, created_at, completed_at) VALUES ('t" +
                     std::to_string(++rows_) + "', 'task', 'completed', " + (deleted ? "1" : "0") + ", " +
                     sql_text(completed_at) + ", " + sql_text(completed_at) + ")");
}

}  // namespace tavrelo::testing
