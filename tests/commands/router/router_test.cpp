#include "commands/router/router.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavrelo::commands {
namespace {

using namespace std::chrono_literals;

// Failure guard only: a correct router answers long before.
constexpr auto kAnswerTimeout = 10s;

// The answers a responder received, with the thread each came from.
class Answers {
 public:
  Responder responder() {
    return [this](Result<Json> result) {
      std::lock_guard guard(mutex_);
      results_.push_back(std::move(result));
      threads_.push_back(std::this_thread::get_id());
    };
  }
  std::size_t count() const {
    std::lock_guard guard(mutex_);
    return results_.size();
  }
  Result<Json> only() const {
    std::lock_guard guard(mutex_);
    EXPECT_EQ(results_.size(), 1u);
    return results_.empty() ? Result<Json>(Error{"no answer"}) : results_.front();
  }
  std::thread::id thread() const {
    std::lock_guard guard(mutex_);
    return threads_.empty() ? std::thread::id{} : threads_.front();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Result<Json>> results_;
  std::vector<std::thread::id> threads_;
};

class RouterTest : public ::testing::Test {
 protected:
  RouterTest() : registry_(std::make_shared<CommandRegistry>()) {}

  // Registers before the first call; the router shares the registry read-only afterwards.
  void add(std::string_view name, Handler handler) { registry_->add(name, std::move(handler)); }

  Router& router() {
    if (!router_) router_ = std::make_unique<Router>(registry_, runtime_);
    return *router_;
  }

  Result<Json> call(const std::string& command, Payload payload = Json::object(),
                    std::string label = "main") {
    return router().invoke_and_wait({std::move(label), command, std::move(payload)});
  }

  std::string error_of(const std::string& command, Payload payload = Json::object()) {
    auto result = call(command, std::move(payload));
    return result.ok() ? "succeeded: " + result->dump() : result.error_text();
  }

  // A two-argument command; `ran` counts how often its own code ran after decoding.
  void add_clipboard_tag_command() {
    add("add_clipboard_tag", [this](const CommandCall& call) -> Result<Json> {
      TAVRELO_ASSIGN_OR_RETURN(auto entry_id, call.args.required<std::int64_t>("entryId"));
      TAVRELO_ASSIGN_OR_RETURN(auto tag, call.args.required<std::string>("tag"));
      ++ran_;
      return Json{{"entryId", entry_id}, {"tag", tag}, {"window", call.window_label}};
    });
  }

  std::shared_ptr<CommandRegistry> registry_;
  std::unique_ptr<Router> router_;
  std::atomic<int> ran_{0};
  runtime::Runtime runtime_{2, 2};  // last, so its threads are joined first
};

TEST_F(RouterTest, NamesOutsideTheTableAreNotFound) {
  for (const std::string name : {"Get_snippets", "get_snippets ", " get_snippets", "GET_SNIPPETS", "",
                                 "plugin:event|listen", "listen", "get_snippets\n"}) {
    Answers answers;
    EXPECT_FALSE(router().invoke({"main", name, Json::object()}, answers.responder())) << name;
    EXPECT_EQ(answers.count(), 0u) << "an unknown name is left to the caller to answer";
    EXPECT_EQ(error_of(name), "Command " + name + " not found");
  }
}

TEST_F(RouterTest, CommandsWithoutAHandlerAreNotAvailable) {
  EXPECT_EQ(error_of("get_snippets"), "Command get_snippets is not available in this build");
  EXPECT_EQ(error_of("vault_unlock", Json{{"pin", "1234"}}),
            "Command vault_unlock is not available in this build");
}

TEST_F(RouterTest, RequiredArgumentsAreDecodedInParameterOrder) {
  add_clipboard_tag_command();
  const std::string prefix = "invalid args `entryId` for command `add_clipboard_tag`: ";
  struct Case {
    const char* payload;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{}", prefix + "command add_clipboard_tag missing required key entryId"},
      {R"({"tag": "work"})", prefix + "command add_clipboard_tag missing required key entryId"},
      {R"({"entryId": 5})",
       "invalid args `tag` for command `add_clipboard_tag`: command add_clipboard_tag missing required key "
       "tag"},
      {R"({"entryId": "5", "tag": 7})", prefix + R"(invalid type: string "5", expected i64)"},
      {R"({"entryId": null, "tag": "work"})", prefix + "invalid type: null, expected i64"},
      {R"({"entry_id": 5, "tag": "work"})",
       prefix + "command add_clipboard_tag missing required key entryId"},
      // A payload that is not an object has no members.
      {"[5, \"work\"]", prefix + "command add_clipboard_tag missing required key entryId"},
      {"null", prefix + "command add_clipboard_tag missing required key entryId"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of("add_clipboard_tag", Json::parse(c.payload)), c.error) << c.payload;
  }
  EXPECT_EQ(ran_, 0) << "the command's own code never ran";
}

TEST_F(RouterTest, ExtraMembersAreIgnoredAndTheWindowLabelIsPassed) {
  add_clipboard_tag_command();
  auto result = call("add_clipboard_tag", Json{{"entryId", 5}, {"tag", "work"}, {"unused", true}}, "quick");
  ASSERT_TRUE(result.ok()) << result.error_text();
  EXPECT_EQ(*result, (Json{{"entryId", 5}, {"tag", "work"}, {"window", "quick"}}));
  EXPECT_EQ(ran_, 1);
}

TEST_F(RouterTest, OptionalArgumentsMayBeOmittedOrNull) {
  add("vault_set_pin", [](const CommandCall& call) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(auto pin, call.args.required<std::string>("pin"));
    TAVRELO_ASSIGN_OR_RETURN(auto current, call.args.optional<std::string>("currentPin"));
    return Json{{"pin", pin}, {"current", current ? Json(*current) : Json("absent")}};
  });
  struct Case {
    const char* payload;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {R"({"pin": "1234"})", R"({"pin":"1234","current":"absent"})"},
      {R"({"pin": "1234", "currentPin": null})", R"({"pin":"1234","current":"absent"})"},
      {R"({"pin": "1234", "currentPin": "0000"})", R"({"pin":"1234","current":"0000"})"},
      {R"({"pin": "1234", "currentPin": 0})",
       "invalid args `currentPin` for command `vault_set_pin`: invalid type: integer `0`, expected a string"},
      {R"({"currentPin": "0000"})",
       "invalid args `pin` for command `vault_set_pin`: command vault_set_pin missing required key pin"},
  };
  for (const auto& c : cases) {
    auto result = call("vault_set_pin", Json::parse(c.payload));
    EXPECT_EQ(result.ok() ? result->dump() : result.error_text(), c.outcome) << c.payload;
  }
}

TEST_F(RouterTest, ABytesPayloadFailsAtTheFirstKeyedArgument) {
  add_clipboard_tag_command();
  add("list_clipboard_tags", [](const CommandCall&) -> Result<Json> { return Json::array({"work"}); });
  add("set_clipboard_tag_color", [](const CommandCall& call) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(auto color, call.args.optional<std::string>("tag"));
    return Json(color.has_value());
  });
  const Bytes body{1, 2, 3};
  EXPECT_EQ(
      error_of("add_clipboard_tag", body),
      "invalid args `entryId` for command `add_clipboard_tag`: command add_clipboard_tag expected a value "
      "for key entryId but the IPC call used a bytes payload");
  EXPECT_EQ(
      error_of("set_clipboard_tag_color", body),
      "invalid args `tag` for command `set_clipboard_tag_color`: command set_clipboard_tag_color expected a "
      "value for key tag but the IPC call used a bytes payload");
  auto keyless = call("list_clipboard_tags", body);
  ASSERT_TRUE(keyless.ok()) << keyless.error_text();
  EXPECT_EQ(*keyless, Json::array({"work"}));
}

TEST_F(RouterTest, TheRawBodyCommandRefusesJson) {
  for (const char* payload : {"{}", R"({"bytes": [1, 2]})", "[1, 2]", "null"}) {
    EXPECT_EQ(error_of("stage_attachment_bytes", Json::parse(payload)),
              "stage_attachment_bytes expects a raw binary body")
        << payload;
  }
  EXPECT_EQ(error_of("stage_attachment_bytes", Bytes{7}),
            "Command stage_attachment_bytes is not available in this build");

  add("stage_attachment_bytes", [](const CommandCall& call) -> Result<Json> {
    return Json(std::get<Bytes>(call.args.payload()).size());
  });
  auto staged = call("stage_attachment_bytes", Bytes{1, 2, 3});
  ASSERT_TRUE(staged.ok()) << staged.error_text();
  EXPECT_EQ(*staged, Json(3));
  EXPECT_EQ(error_of("stage_attachment_bytes"), "stage_attachment_bytes expects a raw binary body");
}

TEST_F(RouterTest, InlineCommandsAnswerBeforeInvokeReturnsAndSpawnedOnesFromATask) {
  for (const CommandSpec& spec : command_table()) {
    Answers answers;
    const Payload payload = spec.body == BodyKind::raw_bytes ? Payload(Bytes{}) : Payload(Json::object());
    ASSERT_TRUE(router().invoke({"main", std::string(spec.name), payload}, answers.responder())) << spec.name;
    if (spec.kind == CommandKind::inline_call) {
      ASSERT_EQ(answers.count(), 1u) << spec.name << " answered before invoke returned";
      EXPECT_EQ(answers.thread(), std::this_thread::get_id()) << spec.name;
    } else {
      runtime_.wait_idle();
      ASSERT_EQ(answers.count(), 1u) << spec.name;
      EXPECT_NE(answers.thread(), std::this_thread::get_id()) << spec.name;
    }
    EXPECT_EQ(answers.only().error_text(), command_not_available_text(spec.name));
  }
}

TEST_F(RouterTest, SpawnedCommandsAnswerExactlyOnceAndMayFinishInEitherOrder) {
  std::promise<void> second_finished;
  auto second_done = second_finished.get_future().share();
  add("get_snippets", [second_done](const CommandCall&) -> Result<Json> {
    // Finishes only after the command called after it, so the two must run concurrently.
    if (second_done.wait_for(kAnswerTimeout) != std::future_status::ready) return Error{"not concurrent"};
    return Json("first");
  });
  add("get_groups", [](const CommandCall&) -> Result<Json> { return Json("second"); });

  Answers first;
  Answers second;
  std::promise<void> second_answered;
  ASSERT_TRUE(router().invoke({"main", "get_snippets", Json::object()}, first.responder()));
  ASSERT_TRUE(router().invoke({"main", "get_groups", Json::object()},
                              [&, respond = second.responder()](Result<Json> result) {
                                respond(std::move(result));
                                second_finished.set_value();
                              }));
  runtime_.wait_idle();
  EXPECT_EQ(first.count(), 1u);
  EXPECT_EQ(second.count(), 1u);
  EXPECT_EQ(*first.only(), Json("first"));
  EXPECT_EQ(*second.only(), Json("second"));
}

TEST_F(RouterTest, AThrowingHandlerStillAnswersOnce) {
  add("get_heatmap_data",
      [](const CommandCall&) -> Result<Json> { throw std::runtime_error("disk on fire"); });
  add("get_snippets", [](const CommandCall&) -> Result<Json> { throw 42; });
  EXPECT_EQ(error_of("get_heatmap_data"), "disk on fire");
  Answers answers;
  ASSERT_TRUE(router().invoke({"main", "get_snippets", Json::object()}, answers.responder()));
  runtime_.wait_idle();
  EXPECT_EQ(answers.only().error_text(), "Command get_snippets failed");
}

TEST(CommandRegistry, RefusesNamesOutsideTheTableAndDoubleRegistration) {
  CommandRegistry registry;
  const Handler handler = [](const CommandCall&) -> Result<Json> { return Json(); };
  EXPECT_THROW(registry.add("get_snippet", handler), std::invalid_argument);
  EXPECT_THROW(registry.add("get_snippets", Handler{}), std::invalid_argument);
  registry.add("get_snippets", handler);
  EXPECT_THROW(registry.add("get_snippets", handler), std::invalid_argument);
}

TEST(CommandRegistry, FindsEveryTableName) {
  const CommandRegistry registry;
  for (const CommandSpec& spec : command_table()) {
    const RegisteredCommand* found = registry.find(std::string(spec.name));
    ASSERT_NE(found, nullptr) << spec.name;
    EXPECT_EQ(found->spec, &spec);
  }
}

}  // namespace
}  // namespace tavrelo::commands
