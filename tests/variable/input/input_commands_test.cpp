#include "commands/snippets/input_commands.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "variable/input/input_session.h"

namespace tavrelo::commands {
namespace {

using namespace std::chrono_literals;

// The commands answer from the process-wide store; its window layer here runs inline.
class InputCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_input_commands(registry);
    variable::InputFormHost host;
    host.app_available = [] { return true; };
    host.run_on_main_thread = [](std::function<void()> task) -> Status {
      task();
      return {};
    };
    host.show_form_window = []() -> Result<bool> { return false; };
    host.form_window_exists = [] { return true; };
    host.emit_session_ready = [](const variable::PendingInputSession&) -> Status { return {}; };
    host.run_later = [](Clock::Duration, std::function<void()> task) { task(); };
    variable::input_sessions().set_host(host);
  }
  void TearDown() override {
    variable::input_sessions().clear_pending_session("");
    variable::input_sessions().set_host({});
  }

  Result<Json> call(std::string_view name, Json payload = Json::object()) {
    const RegisteredCommand* command = registry.find(name);
    EXPECT_TRUE(command && command->handler) << name;
    return command->handler(CommandCall{"input-modal", Args(std::string(name), std::move(payload))});
  }

  std::string wait_for_pending() {
    for (;;) {
      auto pending = call("get_pending_input_session");
      if (pending.ok() && !pending->is_null()) return (*pending)["session_id"].get<std::string>();
      std::this_thread::sleep_for(1ms);
    }
  }

  CommandRegistry registry;
};

TEST_F(InputCommandsTest, WithoutAPendingSession) {
  EXPECT_EQ(*call("get_pending_input_session"), Json(nullptr));
  EXPECT_EQ(*call("submit_input_form", {{"fields", {{"A", "x"}}}}), Json(nullptr));
  EXPECT_EQ(*call("cancel_input_variable_session", {{"sessionId", ""}}), Json(nullptr));
  auto answer =
      call("resolve_input_variable_session", {{"payload", {{"session_id", "x"}, {"values", Json::array()}}}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error_text(), "No pending input session");
  EXPECT_FALSE(call("cancel_input_variable_session").ok());
}

TEST_F(InputCommandsTest, ShowsTheSessionAndTakesTheFormAnswer) {
  auto result = std::async(std::launch::async, [] {
    return variable::input_sessions().resolve_input_variables("#{input:Name}/#{input:Day|Mon}");
  });
  const std::string id = wait_for_pending();
  const Json expected = {{"session_id", id},
                         {"labels",
                          {{{"label", "Name"}, {"placeholder", nullptr}, {"default_value", nullptr}},
                           {{"label", "Day"}, {"placeholder", nullptr}, {"default_value", "Mon"}}}}};
  EXPECT_EQ(*call("get_pending_input_session"), expected);
  auto wrong = call("resolve_input_variable_session",
                    {{"payload", {{"session_id", id}, {"values", {"a", "b", "c"}}}}});
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error_text(), "Value count mismatch: expected 2, got 3");
  EXPECT_EQ(*call("submit_input_form", {{"fields", {{"Name", "Ann"}, {"Other", "x"}}}}), Json(nullptr));
  auto text = result.get();
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "Ann/");
}

}  // namespace
}  // namespace tavrelo::commands
