#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "services/assistant_chat/assistant_chat_fixture.h"
#include "core/tokenizer/token_counter.h"
#include "database/preference_store.h"
#include "fakes/fake_web_services.h"
#include "ollama/ai_requests.h"
#include "services/assistant_chat/assistant_prompt.h"
#include "services/assistant_chat/assistant_turn.h"
#include "services/web_search/service_endpoints.h"
#include "utils/rfc3339.h"

namespace tavrelo::assistant_chat {
namespace {

using fakes::FakeJson;

class AssistantTurnTest : public testing::AssistantChatTest {
 protected:
  Result<std::string> turn(std::string message, std::string id = "turn-1") {
    return run_assistant_turn({std::move(message), std::nullopt, std::move(id)}, sources_);
  }
  std::vector<std::string> stored() { return texts("SELECT role || ': ' || content FROM chat_history ORDER BY id"); }
  std::vector<std::string> usage_events() {
    return texts("SELECT feature || '/' || action || '/' || outcome FROM analytics_events ORDER BY occurred_at");
  }
  void wait_for_chat_request() {
    while (server_.requests_to("/api/chat").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
};

TEST_F(AssistantTurnTest, ATurnSendsTheAssembledPromptAndStoresBothSides) {
  server_.set_generated_pieces({"It is #{time} now."});
  auto reply = turn("hello there");
  ASSERT_TRUE(reply.ok()) << reply.error_text();

  // The manual clock starts at midnight UTC; the reply's variable is expanded in local time.
  EXPECT_EQ(reply->find("#{time}"), std::string::npos);
  EXPECT_TRUE(reply->starts_with("It is ") && reply->ends_with(" now.")) << *reply;
  EXPECT_EQ(stored(), (std::vector<std::string>{"user: hello there", "assistant: " + *reply}));

  const auto system = last_system_prompt();
  EXPECT_TRUE(system.starts_with(std::string(kPersona) + "\n\n" + std::string(kKeywordPrefixPolicy) + "\n\n" +
                                 std::string(kSnippetCreationContract) + "\n\n### 📦 System Inventory:\n"))
      << system.substr(0, 200);
  EXPECT_TRUE(system.ends_with("Today's Tasks:\nNone\n\nUser's projects:\nNone\n\nUser's existing groups:\nNone\n\n"
                               "User's existing relevant snippets:\nNone"))
      << system.substr(system.size() - 300);
  const auto request = server_.requests_to("/api/chat").back().json();
  EXPECT_EQ(request["messages"].back(), (FakeJson{{"role", "user"}, {"content", "hello there"}}));
  EXPECT_FALSE(request["options"].contains("temperature"));

  EXPECT_EQ(usage_events(), (std::vector<std::string>{"ai_chat/ai_turn_completed/success"}));
  EXPECT_EQ(events_.payloads_of("cache:invalidated"), (std::vector<Json>{Json{{"surface", "chat"}}}));
}

TEST_F(AssistantTurnTest, UserDataFillsTheListsAndSamplingIsClamped) {
  sql("INSERT INTO todo_projects (id, name, created_at) VALUES ('p1', 'Home', '2026-01-01')");
  sql("INSERT INTO todo_tasks (id, title, priority, due_date, created_at, sort_order) VALUES "
      "('t1', 'Pay rent', 1, '2025-12-31', '2025-12-01', 2), ('t2', 'Later', 2, '2030-01-01', '2025-12-01', 1), "
      "('t3', 'Call mum', 3, '2025-12-30', '2025-12-01', 1)");
  sql("INSERT INTO groups (uuid, name, description, enabled, created_at, modified_at, is_pinned, sort_order, "
      "sync_enabled) VALUES ('g1', 'Work', '', 1, '2026-01-01', '2026-01-01', 0, 0, 0)");
  sql("INSERT INTO snippets (uuid, name, keyword, snippet, description, matching_mode, case_sensitivity, group_id, "
      "enabled, is_favorite, created_at, modified_at, ai_generated, content_type) VALUES ('s1', 'Email', 'emll', "
      "'me@example.com', '', 'Strict', 'CaseSensitive', 'g1', 1, 0, '2026-01-01', '2026-01-01', 0, 'Text')");
  set_preference("ai_chat_temperature", "-1");
  set_preference("ai_chat_top_p", "7");
  ASSERT_TRUE(turn("what is due?").ok());
  auto request = server_.requests_to("/api/chat").back().json();
  EXPECT_EQ(request["options"]["temperature"], 0.0);
  EXPECT_EQ(request["options"]["top_p"], 1.0);
  const auto system = last_system_prompt();
  EXPECT_NE(system.find("Today's Tasks:\n- [ ] Call mum (Priority: P3)\n- [ ] Pay rent (Priority: P1)\n\n"
                        "User's projects:\n- Home (ID: p1)\n\nUser's existing groups:\n- Work\n\n"
                        "User's existing relevant snippets:\n- Keyword: `emll` → \"me@example.com\" (Email)"),
            std::string::npos)
      << system.substr(system.find("Today's Tasks"));

  set_preference("ai_chat_temperature", "abc");
  ASSERT_TRUE(turn("again", "turn-2").ok());
  request = server_.requests_to("/api/chat").back().json();
  EXPECT_FALSE(request["options"].contains("temperature"));
  // The earlier turn's two rows come along; this turn's own row is the user message itself.
  ASSERT_EQ(request["messages"].size(), 4u);
  EXPECT_EQ(request["messages"][1], (FakeJson{{"role", "user"}, {"content", "what is due?"}}));
  EXPECT_EQ(request["messages"][2]["role"], "assistant");
}

TEST_F(AssistantTurnTest, AnActiveIdIsRefusedAndNothingIsRecorded) {
  auto running = ollama::register_ai_request("turn-1");
  ASSERT_TRUE(running.ok());
  EXPECT_EQ(turn("hi").error_text(), ollama::kAiRequestAlreadyActive);
  EXPECT_EQ(turn("hi", "  ").error_text(), ollama::kAiRequestIdRequired);
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(usage_events().empty());
  EXPECT_EQ(events_.count("cache:invalidated"), 0u);
  EXPECT_TRUE(server_.requests_to("/api/chat").empty());
}

TEST_F(AssistantTurnTest, ModelErrorsEndTheTurnKeepingTheUsersRow) {
  server_.script_always("/api/chat", {500, R"({"error":"boom"})"});
  auto reply = turn("hello");
  EXPECT_NE(reply.error_text().find("Ollama API error (status 500"), std::string::npos) << reply.error_text();
  EXPECT_EQ(stored(), (std::vector<std::string>{"user: hello"}));
  EXPECT_EQ(usage_events(), (std::vector<std::string>{"ai_chat/ai_turn_failed/failure"}));
  EXPECT_EQ(events_.count("cache:invalidated"), 1u);
}

// Cancelling ends the turn while the context is gathered or while the model answers.
TEST_F(AssistantTurnTest, CancellingEndsTheTurnWhereverItWaits) {
  struct Gate {
    std::atomic<bool> entered{false};
    std::promise<void> release;
    std::shared_future<void> opened = release.get_future().share();
  };
  auto gate = std::make_shared<Gate>();
  sources_.journal_entries = [gate](std::size_t) {
    gate->entered = true;
    gate->opened.wait();
    return Result<std::vector<HubJournalEntry>>(std::vector<HubJournalEntry>{});
  };
  fakes::ScriptedReply hanging;
  hanging.hang = true;
  server_.script_always("/api/chat", hanging);

  struct Case {
    std::string message;
    std::function<void()> wait_until_busy;
  };
  const Case cases[] = {
      {"journal please", [&] { while (!gate->entered) std::this_thread::sleep_for(std::chrono::milliseconds(2)); }},
      {"hello", [&] { wait_for_chat_request(); }},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string id = "cancel-" + std::to_string(++round);
    auto outcome = std::async(std::launch::async, [&] { return turn(c.message, id); });
    c.wait_until_busy();
    ASSERT_TRUE(ollama::cancel_ai_generation(id).ok());
    ASSERT_EQ(outcome.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(outcome.get().error_text(), ollama::kAiGenerationCancelled);
    EXPECT_EQ(stored().back(), "user: " + c.message);
  }
  EXPECT_EQ(stored().size(), 2u);
  EXPECT_EQ(server_.requests_to("/api/chat").size(), 1u) << "the cancelled context never reached the model";
  gate->release.set_value();
}

TEST_F(AssistantTurnTest, WebGroundingSearchesTheMaskedMessageAndCitesSources) {
  fakes::FakeWebServices web;
  web.set_reply("POST", "/html/", {.body = fakes::duckduckgo_page({{"Rates", "https://rates.example/", "today"}}),
                                   .content_type = "text/html"});
  set_preference(web_search::kDuckDuckGoEndpointKey, web.base_url());
  set_preference("ai_web_search_enabled", "true");
  server_.set_generated_pieces({"Rates are up [1]."});

  auto reply = turn("card 4111111111111111 rates");
  ASSERT_TRUE(reply.ok()) << reply.error_text();
  ASSERT_EQ(web.requests().size(), 1u);
  EXPECT_EQ(web.requests()[0].param("q"), "card 41[REDACTED] rates");
  EXPECT_NE(reply->find("[1]: https://rates.example/"), std::string::npos) << *reply;
  EXPECT_NE(last_system_prompt().find("https://rates.example/"), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::assistant_chat
