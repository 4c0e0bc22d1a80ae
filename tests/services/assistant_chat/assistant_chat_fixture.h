#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "fakes/fake_model_server.h"
#include "ollama/models.h"
#include "services/assistant_chat/chat_history.h"
#include "services/assistant_chat/hub_sources.h"
#include "support/recorded_events.h"
#include "support/recording_event_sink.h"
#include "support/temp_dir.h"
#include "utils/clock.h"

namespace tavrelo::testing {

// A fresh database whose model server is a fake, the pages' events recorded, an empty history
// cache, and hub sources that stand for subsystems not built here (no docs folder).
class AssistantChatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_process_clock(clock_);
    const auto report = database::initialize_storage(temp_ / "data");
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
    set_preference("ollama_url", server_.base_url());
    set_preference("text_model", "chat-model");
    set_preference("embed_model", "embed-model");
    ollama::invalidate_models_cache();
    services::set_event_sink(std::make_shared<RecordingEventSink>(events_));
    assistant_chat::invalidate_chat_history_cache();
    sql("DELETE FROM snippets; DELETE FROM groups");  // the seeded companion rows
    sources_ = assistant_chat::default_hub_sources();
    sources_.docs_folders = {temp_ / "no-docs"};
  }

  void TearDown() override {
    services::set_event_sink(nullptr);
    assistant_chat::invalidate_chat_history_cache();
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    ollama::invalidate_models_cache();
    set_process_clock(std::make_shared<RealClock>());
  }

  void set_preference(std::string_view key, std::string_view value) {
    ASSERT_TRUE(database::write_preference(key, value).ok());
  }

  void sql(std::string_view statement) {
    auto done = database::shared_connection().with_connection(
        [&](database::Connection& connection) { return connection.execute(statement); });
    ASSERT_TRUE(done.ok()) << done.error_text();
  }

  std::vector<std::string> texts(std::string_view query) {
    auto rows = database::shared_connection().with_connection(
        [&](database::Connection& connection) -> Result<std::vector<std::string>> {
          TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(query));
          std::vector<std::string> found;
          while (true) {
            TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
            if (!row) break;
            found.push_back(statement.column_text(0));
          }
          return found;
        });
    EXPECT_TRUE(rows.ok()) << rows.error_text();
    return rows.ok() ? *rows : std::vector<std::string>{};
  }

  // The system message of the newest chat request the fake received.
  std::string last_system_prompt() {
    const auto sent = server_.requests_to("/api/chat");
    if (sent.empty()) return {};
    return sent.back().json()["messages"][0]["content"];
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  TempDir temp_;
  fakes::FakeModelServer server_;
  RecordedEvents events_;
  assistant_chat::HubSources sources_;
};

}  // namespace tavrelo::testing
