#include "support/commands_on_storage.h"

#include "database/blur_list.h"
#include "database/shared_connection.h"

namespace tavrelo::testing {

CommandsOnStorageTest::CommandsOnStorageTest(
    const std::function<void(commands::CommandRegistry&)>& register_commands) {
  set_process_clock(clock_);
  auto registry = std::make_shared<commands::CommandRegistry>();
  register_commands(*registry);
  router_ = std::make_unique<commands::Router>(std::move(registry), runtime_);
}

CommandsOnStorageTest::~CommandsOnStorageTest() {
  runtime_.wait_idle();
  database::shared_connection().clear();
  database::record_database_path(std::nullopt);
  database::load_blurred_items();
  set_process_clock(std::make_shared<RealClock>());
}

Result<Json> CommandsOnStorageTest::call(const std::string& command, Json args) {
  return router_->invoke_and_wait({"main", command, std::move(args)});
}

Json CommandsOnStorageTest::ok(const std::string& command, Json args) {
  return expect_ok(command, call(command, std::move(args)));
}

Json expect_ok(const std::string& command, Result<Json> result) {
  EXPECT_TRUE(result.ok()) << command << ": " << (result.ok() ? "" : result.error_text());
  return result.ok() ? *result : Json();
}

}  // namespace tavrelo::testing
