#include "history_page_fixture.h"

#include "clipboard/history/history_events.h"
#include "commands/clipboard/clipboard_history_commands.h"
#include "commands/system/preference_commands.h"
#include "database/preference_settings.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "database/test_protector.h"
#include "support/shared_sql.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard::tests {

namespace {

void forget_history_caches() {
  clear_clipboard_page_cache();
  invalidate_clipboard_history_cache();
}

}  // namespace

HistoryPageTest::HistoryPageTest()
    : CommandsOnStorageTest([](commands::CommandRegistry& registry) {
        commands::register_clipboard_history_commands(registry);
        commands::register_preference_commands(registry);
      }) {
  database::set_secret_protector(std::make_shared<database::tests::ReversingProtector>());
  auto events = events_;
  set_clipboard_event_sink(
      [events](std::string_view event, const Json& payload) { events->record(event, payload); });
}

HistoryPageTest::~HistoryPageTest() {
  runtime_.wait_idle();
  forget_history_caches();
  database::set_secret_protector(nullptr);
  database::set_preference_change_hooks({});
  set_clipboard_event_sink(nullptr);
}

void HistoryPageTest::SetUp() {
  auto report = database::initialize_storage(data_dir_);
  ASSERT_TRUE(report.database_ready) << report.error.value_or("");
  forget_history_caches();
}

std::string HistoryPageTest::time_ago(std::chrono::seconds ago) const {
  return format_rfc3339(clock_->now() - ago);
}

std::int64_t HistoryPageTest::add(Row row) {
  if (row.created_at.empty()) row.created_at = format_rfc3339(clock_->now());
  clock_->advance(std::chrono::seconds(1));
  auto id = database::shared_connection().with_connection(
      [&](database::Connection& connection) -> Result<std::int64_t> {
        TAVRELO_ASSIGN_OR_RETURN(
            auto insert, connection.prepare(
                             "INSERT INTO clipboard_history (content, content_type, source_app, created_at, "
                             "is_favorite, pinned_order, use_count, image_data, content_hash) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'h')"));
        TAVRELO_TRY(insert.bind_text(1, row.content));
        TAVRELO_TRY(insert.bind_text(2, row.content_type));
        TAVRELO_TRY(insert.bind_optional_text(3, row.source_app));
        TAVRELO_TRY(insert.bind_text(4, row.created_at));
        TAVRELO_TRY(insert.bind_int64(5, row.is_favorite ? 1 : 0));
        TAVRELO_TRY(insert.bind_int64(6, row.pinned_order));
        TAVRELO_TRY(insert.bind_int64(7, row.use_count));
        TAVRELO_TRY(insert.bind_optional_text(8, row.image_data));
        TAVRELO_TRY(insert.run());
        const std::int64_t id = sqlite3_last_insert_rowid(connection.handle());
        for (const auto& tag : row.tags) {
          TAVRELO_ASSIGN_OR_RETURN(
              auto tagging,
              connection.prepare("INSERT INTO clipboard_entry_tags (entry_id, tag) VALUES (?1, ?2)"));
          TAVRELO_TRY(tagging.bind_int64(1, id));
          TAVRELO_TRY(tagging.bind_text(2, tag));
          TAVRELO_TRY(tagging.run());
        }
        return id;
      });
  EXPECT_TRUE(id.ok()) << id.error_text();
  return id.ok() ? *id : -1;
}

void HistoryPageTest::exec(std::string_view sql) {
  tavrelo::testing::execute_shared_sql(sql);
}

std::vector<std::string> HistoryPageTest::column(std::string_view sql) {
  return tavrelo::testing::first_column_texts(sql);
}

std::int64_t HistoryPageTest::count(std::string_view sql) {
  const auto values = column(sql);
  return values.empty() ? -1 : std::stoll(values.front());
}

std::vector<std::int64_t> HistoryPageTest::ids(const std::vector<ClipboardEntry>& entries) {
  std::vector<std::int64_t> ids;
  for (const auto& entry : entries) ids.push_back(entry.id);
  return ids;
}

std::vector<std::int64_t> HistoryPageTest::ids(const Json& entries) {
  std::vector<std::int64_t> ids;
  for (const auto& entry : entries) ids.push_back(entry.at("id").get<std::int64_t>());
  return ids;
}

}  // namespace tavrelo::clipboard::tests
