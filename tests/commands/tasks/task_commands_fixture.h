#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "commands/tasks/project_commands.h"
#include "commands/tasks/quick_add_commands.h"
#include "commands/tasks/task_commands.h"
#include "commands/tasks/todoist_commands.h"
#include "database/storage_init.h"
#include "services/tasks/today_cache.h"
#include "snippets/snippet_hooks.h"
#include "support/commands_on_storage.h"
#include "support/recorded_events.h"
#include "support/recording_event_sink.h"
#include "support/scoped_time_zone.h"
#include "utils/json_reader.h"
#include "utils/rfc3339.h"

namespace tavrelo::commands::tests {

inline void register_every_task_command(CommandRegistry& registry) {
  register_task_commands(registry);
  register_project_commands(registry);
  register_quick_add_commands(registry);
  register_todoist_commands(registry);
}

// The task commands behind the router on a started storage, recording the events they send.
class TaskCommandsTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  TaskCommandsTest() : CommandsOnStorageTest(register_every_task_command) {
    services::set_event_sink(std::make_shared<tavrelo::testing::RecordingEventSink>(events_));
  }
  ~TaskCommandsTest() override {
    services::set_event_sink(nullptr);
    tasks::invalidate_tasks_cache();
  }

  void SetUp() override {
    ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready);
    at("2025-03-05T10:00:00Z");
  }

  void at(std::string_view instant) { clock_->set_wall_time(parse_rfc3339(instant).value()); }

  // Arguments written as JSON text, read as the bridge reads them (a repeated key stays).
  Result<Json> call_text(const std::string& command, std::string_view arguments) {
    return call(command, json::parse_keeping_repeated_keys(arguments).value());
  }
  // A new task's id.
  std::string create(Json input) { return ok("tasks_create", {{"input", std::move(input)}})["id"]; }

  tavrelo::testing::RecordedEvents events_;
  tavrelo::testing::ScopedTimeZone zone_{"Asia/Jakarta"};
};

}  // namespace tavrelo::commands::tests
