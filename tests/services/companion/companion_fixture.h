#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/ai/companion_commands.h"
#include "commands/ai/ollama_commands.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "fakes/fake_model_replies.h"
#include "fakes/fake_model_server.h"
#include "ollama/models.h"
#include "services/companion/companion_store.h"
#include "support/commands_on_storage.h"
#include "support/shared_sql.h"

namespace tavrelo::testing {

// The companion's commands on a started storage whose model client talks to a fake model server.
class CompanionTest : public CommandsOnStorageTest {
 protected:
  CompanionTest()
      : CommandsOnStorageTest([](commands::CommandRegistry& registry) {
          commands::register_companion_commands(registry);
          commands::register_ollama_commands(registry);
        }) {}

  void SetUp() override {
    const auto report = database::initialize_storage(data_dir_);
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
    set("ollama_url", model_.base_url());
    set("text_model", "chat-model");
    set("embed_model", "embed-model");
    ollama::invalidate_models_cache();
  }
  void TearDown() override { ollama::invalidate_models_cache(); }

  static void set(std::string_view key, std::string_view value) {
    ASSERT_TRUE(database::write_preference(key, value).ok()) << key;
  }

  // Scripts the next chat answer and title answer.
  void answer_with(const std::string& chat_text, const std::string& title_text = "KEEP") {
    model_.script_once("/api/chat", {.body = fakes::replies::chat_reply("chat-model", chat_text)});
    model_.script_once("/api/generate", {.body = fakes::replies::generate_reply("chat-model", title_text)});
  }

  Result<Json> turn(const std::string& session, const std::string& message, const std::string& request = "r1") {
    return call("chat_with_companion", {{"sessionId", session}, {"message", message}, {"requestId", request}});
  }

  // The messages of the last chat request as "role:content".
  std::vector<std::string> last_chat_messages() {
    std::vector<std::string> messages;
    const auto sent = model_.requests_to("/api/chat");
    if (sent.empty()) return messages;
    const fakes::FakeJson request = sent.back().json();
    for (const auto& message : request["messages"])
      messages.push_back(message["role"].get<std::string>() + ":" + message["content"].get<std::string>());
    return messages;
  }

  static std::vector<companion::HistoryMessage> stored(const std::string& session) {
    auto history = companion::load_companion_history(session, 1000);
    EXPECT_TRUE(history.ok());
    return history.ok() ? *history : std::vector<companion::HistoryMessage>{};
  }

  fakes::FakeModelServer model_;
};

}  // namespace tavrelo::testing
