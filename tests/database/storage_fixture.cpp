#include "storage_fixture.h"

#include "database/blur_list.h"
#include "database/preference_settings.h"
#include "database/runtime_settings.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"
#include "support/shared_sql.h"

namespace tavrelo::database::tests {

void StorageTest::TearDown() {
  forget_process_state();
  set_secret_protector(nullptr);
  set_preference_change_hooks({});
  runtime_settings().reset();
}

void StorageTest::forget_process_state() {
  shared_connection().clear();
  record_database_path(std::nullopt);
  load_blurred_items();  // without a connection this empties the set
}

StorageInitReport StorageTest::start(const StorageStartupSteps& steps) {
  auto report = initialize_storage(data_dir_, steps);
  EXPECT_TRUE(report.database_ready) << report.error.value_or("");
  return report;
}

void StorageTest::exec(std::string_view sql) {
  tavrelo::testing::execute_shared_sql(sql);
}

std::vector<std::string> StorageTest::texts(std::string_view sql,
                                            std::initializer_list<std::string_view> bound) {
  return tavrelo::testing::first_column_texts(sql, bound);
}

std::int64_t StorageTest::count(std::string_view sql) {
  const auto values = texts(sql);
  EXPECT_EQ(values.size(), 1u);
  return values.empty() ? -1 : std::stoll(values.front());
}

std::vector<std::string> StorageTest::columns_of(std::string_view table) {
  return texts("SELECT name FROM pragma_table_info(?1)", {table});
}

Connection StorageTest::open_direct() {
  std::filesystem::create_directories(data_dir_);
  auto connection = Connection::open(database_path().string());
  EXPECT_TRUE(connection.ok());
  return std::move(connection).value();
}

}  // namespace tavrelo::database::tests
