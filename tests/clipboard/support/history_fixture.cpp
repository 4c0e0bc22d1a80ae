#include "clipboard/support/history_fixture.h"

#include <fstream>
#include <iterator>

#include "clipboard/support/eventually.h"
#include "clipboard/history/sensitive_purge.h"
#include "database/blur_list.h"
#include "database/preference_store.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "database/test_protector.h"
#include "support/shared_sql.h"

namespace tavrelo::clipboard::tests {

void HistoryTest::SetUp() {
  clock_ = std::make_shared<ManualClock>();
  set_process_clock(clock_);
  runtime_ = std::make_unique<runtime::Runtime>(2, 2, clock_);
  set_purge_runtime(runtime_.get());
  database::set_secret_protector(std::make_shared<database::tests::ReversingProtector>());
  set_clipboard_event_sink(
      [events = events_](std::string_view name, const Json& payload) { events->record(name, payload); });
  add_history_cache_observer(caches_);
  const auto report = database::initialize_storage(temp_ / "data");
  ASSERT_TRUE(report.database_ready) << report.error.value_or("");
}

void HistoryTest::TearDown() {
  set_purge_runtime(nullptr);
  runtime_.reset();
  set_clipboard_event_sink(nullptr);
  database::shared_connection().clear();
  database::record_database_path(std::nullopt);
  database::load_blurred_items();
  database::set_secret_protector(nullptr);
  set_process_clock(std::make_shared<RealClock>());
}

std::vector<std::vector<std::string>> HistoryTest::rows(std::string_view sql, int columns) {
  auto result = database::shared_connection().with_connection(
      [&](database::Connection& connection) -> Result<std::vector<std::vector<std::string>>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
        std::vector<std::vector<std::string>> out;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) return out;
          std::vector<std::string> row;
          for (int column = 0; column < columns; ++column)
            row.push_back(statement.column_is_null(column) ? "NULL" : statement.column_text(column));
          out.push_back(std::move(row));
        }
      });
  EXPECT_TRUE(result.ok()) << result.error_text();
  return result.ok() ? *result : std::vector<std::vector<std::string>>{};
}

std::int64_t HistoryTest::count(std::string_view sql) {
  const auto values = rows(sql, 1);
  EXPECT_EQ(values.size(), 1u);
  return values.empty() ? -1 : std::stoll(values.front().front());
}

void HistoryTest::exec(std::string_view sql) {
  tavrelo::testing::execute_shared_sql(sql);
}

void HistoryTest::set_preference(std::string_view key, std::string_view value) {
  auto outcome = database::write_preference(key, value);
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
}

std::string HistoryTest::database_bytes() const {
  std::string bytes;
  for (const char* suffix : {"", "-wal", "-journal"}) {
    std::ifstream file(temp_ / "data" / (std::string(database::kDatabaseFileName) + suffix),
                       std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return bytes;
}

bool HistoryTest::eventually(const std::function<bool()>& done) {
  return tests::eventually(done);
}

}  // namespace tavrelo::clipboard::tests
