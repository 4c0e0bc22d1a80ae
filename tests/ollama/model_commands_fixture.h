#pragma once

#include <string>
#include <string_view>

#include "commands/ai/embedding_commands.h"
#include "commands/ai/model_server_commands.h"
#include "commands/ai/ollama_commands.h"
#include "commands/router/registry.h"
#include "ollama/model_server_fixture.h"

namespace tavrelo::testing {

// The model client's commands on a fresh registry, called as the main window would.
class ModelCommandsTest : public ModelServerTest {
 protected:
  void SetUp() override {
    ModelServerTest::SetUp();
    commands::register_ollama_commands(registry_);
    commands::register_model_server_commands(registry_);
    commands::register_embedding_commands(registry_);
  }

  Result<Json> invoke(std::string_view name, Json arguments = Json::object()) {
    const auto* command = registry_.find(name);
    EXPECT_TRUE(command && command->handler) << name;
    return command->handler(commands::CommandCall{
        "main", commands::Args(std::string(name), commands::Payload(std::move(arguments)))});
  }

  commands::CommandRegistry registry_;
};

}  // namespace tavrelo::testing
