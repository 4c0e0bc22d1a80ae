#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "fakes/fake_model_server.h"
#include "ollama/client.h"
#include "ollama/models.h"
#include "support/temp_dir.h"
#include "utils/clock.h"

namespace tavrelo::testing {

// A fresh database whose `ollama_url` points at a fake model server, with the model client's
// process-wide caches and the clock returned to their start state.
class ModelServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_process_clock(clock_);
    const auto report = database::initialize_storage(temp_ / "data");
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
    set_preference("ollama_url", server_.base_url());
    set_preference("text_model", "chat-model");
    set_preference("embed_model", "embed-model");
    ollama::invalidate_models_cache();
    ollama::forget_vision_answers_for_testing();
  }

  void TearDown() override {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    ollama::invalidate_models_cache();
    set_process_clock(std::make_shared<RealClock>());
  }

  void set_preference(std::string_view key, std::string_view value) {
    ASSERT_TRUE(database::write_preference(key, value).ok());
  }
  void remove_preference(std::string_view key) { ASSERT_TRUE(database::delete_preference(key).ok()); }

  ollama::OllamaClient client() { return ollama::get_ollama_client(); }
  // A client of a port where nothing listens.
  static ollama::OllamaClient unreachable_client() {
    return ollama::new_ollama_client("http://127.0.0.1:9", "chat-model", "embed-model");
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  TempDir temp_;
  fakes::FakeModelServer server_;
};

}  // namespace tavrelo::testing
