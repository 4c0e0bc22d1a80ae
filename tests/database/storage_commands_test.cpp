#include <gtest/gtest.h>

#include <memory>

#include "commands/snippets/blur_commands.h"
#include "commands/system/preference_commands.h"
#include "commands/router/router.h"
#include "database/blur_list.h"
#include "database/preference_store.h"
#include "database/runtime_settings.h"
#include "database/secret_preferences.h"
#include "storage_fixture.h"
#include "test_protector.h"
#include "utils/threads/runtime.h"

namespace tavrelo::database::tests {
namespace {

using commands::Payload;

// The preference and blur commands as pages reach them: through the registry and the router.
class StorageCommandsTest : public StorageTest {
 protected:
  StorageCommandsTest() {
    auto registry = std::make_shared<commands::CommandRegistry>();
    commands::register_preference_commands(*registry);
    commands::register_blur_commands(*registry);
    router_ = std::make_unique<commands::Router>(std::move(registry), runtime_);
  }
  void TearDown() override {
    set_sensitive_text_detector({});
    StorageTest::TearDown();
  }

  Result<Json> call(const std::string& command, Payload payload = Json::object()) {
    return router_->invoke_and_wait({"main", command, std::move(payload)});
  }
  Json ok(const std::string& command, Payload payload = Json::object()) {
    auto result = call(command, std::move(payload));
    EXPECT_TRUE(result.ok()) << command << ": " << (result.ok() ? "" : result.error_text());
    return result.ok() ? *result : Json();
  }

  runtime::Runtime runtime_{2, 2};
  std::unique_ptr<commands::Router> router_;
};

TEST_F(StorageCommandsTest, PreferenceCommandsRoundTripThroughTheRouter) {
  start();
  EXPECT_EQ(ok("get_preference", Json{{"key", "never_written"}}), Json(nullptr));
  EXPECT_EQ(ok("set_preference", Json{{"key", "language"}, {"value", "id"}}), Json(nullptr));
  EXPECT_EQ(ok("get_preference", Json{{"key", "language"}}), Json("id"));
  EXPECT_EQ(ok("set_preference", Json{{"key", "language"}, {"value", ""}}), Json(nullptr));
  EXPECT_EQ(ok("get_preference", Json{{"key", "language"}}), Json(""));
  EXPECT_EQ(ok("get_preference", Json{{"key", "Language"}}), Json(nullptr));
}

TEST_F(StorageCommandsTest, PreferenceCommandsReportFailuresAsText) {
  EXPECT_EQ(call("get_preference", Json{{"key", "k"}}).error_text(), "Database not initialized");
  EXPECT_EQ(call("set_preference", Json{{"key", "audio_feedback"}, {"value", "false"}}).error_text(),
            "Database not initialized");
  EXPECT_FALSE(runtime_settings().audio_feedback);
  EXPECT_EQ(call("set_preference", Json{{"key", "k"}}).error_text(),
            "invalid args `value` for command `set_preference`: command set_preference missing required key value");
  start();
  exec("DROP TABLE preferences");
  EXPECT_EQ(call("get_preference", Json{{"key", "k"}}).error_text(), "no such table: preferences");
}

// A password in the model server's address would be stored and shown in clear: it is refused.
TEST_F(StorageCommandsTest, AModelServerAddressWithAPasswordIsRefused) {
  start();
  ok("set_preference", Json{{"key", "ollama_url"}, {"value", "http://10.0.0.5:11434"}});
  EXPECT_EQ(call("set_preference", Json{{"key", "ollama_url"}, {"value", "http://me:s3cret@10.0.0.5:11434"}})
                .error_text(),
            "Model server address must not contain a user name or password");
  EXPECT_EQ(**read_stored_preference("ollama_url"), "http://10.0.0.5:11434");
  ok("set_preference", Json{{"key", "language"}, {"value", "me:s3cret@x"}});
}

TEST_F(StorageCommandsTest, SecretsReachPagesMaskedAndSurviveAMaskedWrite) {
  set_secret_protector(std::make_shared<ReversingProtector>());
  start();
  ok("set_preference", Json{{"key", "todoist_api_token"}, {"value", "tok-123"}});
  const Json masked = ok("get_preference", Json{{"key", "todoist_api_token"}});
  EXPECT_EQ(masked, Json(std::string(kMaskedSecret)));
  ok("set_preference", Json{{"key", "todoist_api_token"}, {"value", masked}});
  EXPECT_EQ(*read_preference("todoist_api_token"), "tok-123");
  EXPECT_EQ(**read_stored_preference("todoist_api_token"), "dpapi:321-kot~");
}

TEST_F(StorageCommandsTest, BlurCommandsAnswerWithTheirCounts) {
  start();
  exec("INSERT INTO clipboard_history (content, created_at) VALUES ('a', 't'), ('b', 't')");
  EXPECT_EQ(ok("toggle_blur_item", Json{{"itemType", "snippet"}, {"itemId", "u1"}}), Json(true));
  EXPECT_EQ(ok("get_blurred_items"), Json::parse(R"([{"item_type":"snippet","item_id":"u1"}])"));
  EXPECT_EQ(ok("blur_all_snippets"), Json(3));  // the three default companion snippets
  EXPECT_EQ(ok("blur_all_clipboard"), Json(2));
  EXPECT_EQ(ok("blur_all_clipboard"), Json(0));
  EXPECT_EQ(ok("unblur_all_clipboard"), Json(2));
  EXPECT_EQ(ok("unblur_all_snippets"), Json(4));
  EXPECT_EQ(ok("toggle_blur_item", Json{{"itemType", "snippet"}, {"itemId", "u1"}}), Json(true));
  EXPECT_EQ(ok("toggle_blur_item", Json{{"itemType", "snippet"}, {"itemId", "u1"}}), Json(false));
  EXPECT_EQ(call("toggle_blur_item", Json{{"itemType", "snippet"}, {"itemId", 5}}).ok(), false);
}

TEST_F(StorageCommandsTest, BlurSwitchAndRescanCommands) {
  start();
  EXPECT_EQ(ok("is_blur_enabled"), Json(false));
  EXPECT_EQ(ok("set_blur_enabled", Json{{"enabled", true}}), Json(nullptr));
  EXPECT_EQ(ok("is_blur_enabled"), Json(true));
  EXPECT_EQ(*read_preference("blur_enabled"), "true");

  EXPECT_EQ(ok("rescan_and_blur_history"), Json::array({0, 0}));  // no detector installed yet
  exec("INSERT INTO clipboard_history (content, created_at) VALUES ('api_key=abc', 't')");
  set_sensitive_text_detector([](std::string_view text) { return text.starts_with("api_key") || text.starts_with("#{ai:prompt:Summ"); });
  EXPECT_EQ(ok("rescan_and_blur_history"), Json::array({1, 1}));
  EXPECT_EQ(ok("rescan_and_blur_history"), Json::array({0, 0}));
}

TEST_F(StorageCommandsTest, BlurAllWithoutDatabaseFailsAndTheRestStillAnswer) {
  EXPECT_EQ(call("blur_all_snippets").error_text(), "Database not initialized");
  EXPECT_EQ(call("rescan_and_blur_history").error_text(), "Database not initialized");
  EXPECT_EQ(ok("is_blur_enabled"), Json(false));
  EXPECT_EQ(ok("toggle_blur_item", Json{{"itemType", "clipboard"}, {"itemId", "1"}}), Json(true));  // save fails silently
  EXPECT_EQ(ok("get_blurred_items").size(), 1u);
}

}  // namespace
}  // namespace tavrelo::database::tests
