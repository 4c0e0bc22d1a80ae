#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "database/shared_connection.h"
#include "services/tasks/store/task_records.h"
#include "services/tasks/store/task_store.h"
#include "support/scoped_time_zone.h"
#include "support/started_storage.h"
#include "utils/rfc3339.h"

namespace tavrelo::tasks::tests {

// A started storage under a manual clock in a chosen zone, with the task store at hand.
class TaskStoreTest : public tavrelo::testing::StartedStorageTest {
 protected:
  // Moves the wall clock to an RFC 3339 instant.
  void at(std::string_view instant) { clock_->set_wall_time(parse_rfc3339(instant).value()); }

  template <typename Work>
  auto db(Work&& work) {
    return database::shared_connection().with_connection(std::forward<Work>(work));
  }

  Task create(CreateTaskInput input) {
    auto task = db([&](database::Connection& connection) { return insert_task(connection, input); });
    EXPECT_TRUE(task.ok()) << task.error_text();
    return task.ok() ? *task : Task{};
  }
  Task create(std::string title) {
    CreateTaskInput input;
    input.title = std::move(title);
    return create(std::move(input));
  }
  Result<Task> read(std::string_view id) {
    return db([&](database::Connection& connection) { return get_task_by_id(connection, id); });
  }

  tavrelo::testing::ScopedTimeZone zone_{"Asia/Jakarta"};
};

}  // namespace tavrelo::tasks::tests
