#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "services/companion/companion_fixture.h"
#include "fakes/fake_web_services.h"
#include "database/analytics/analytics_ids.h"
#include "ollama/ai_requests.h"
#include "services/companion/companion_settings.h"
#include "services/companion/companion_turn.h"
#include "services/web_search/service_endpoints.h"

namespace tavrelo::testing {
namespace {

using companion::HistoryMessage;

using CompanionTurn = CompanionTest;

std::vector<std::string> ledger() {
  return first_column_texts(
      "SELECT action || ' ' || outcome || ' ' || source_id || ' ' || surface FROM analytics_events "
      "WHERE feature = 'ai_companion' ORDER BY rowid");
}

TEST_F(CompanionTurn, StoresBothTurnsSendsAnswersAsAssistantAndNamesTheSession) {
  set("companion_temperature", "3");
  answer_with("Paris is the capital.", "French Capital Facts");
  EXPECT_EQ(ok("chat_with_companion", {{"sessionId", "s1"}, {"message", "Capital of France?"}, {"requestId", "r1"}}),
            "Paris is the capital.");
  const auto first = model_.requests_to("/api/chat").back().json();
  EXPECT_EQ(first["messages"][0]["content"], std::string(companion::kCompanionInstruction));
  EXPECT_EQ(first["options"]["temperature"], 2.0);
  EXPECT_FALSE(first["options"].contains("top_p"));

  answer_with("About 2 million.", "KEEP");
  ok("chat_with_companion", {{"sessionId", "s1"}, {"message", "Population?"}, {"requestId", "r1"}});
  EXPECT_EQ(last_chat_messages(),
            (std::vector<std::string>{"system:" + std::string(companion::kCompanionInstruction),
                                      "user:Capital of France?", "assistant:Paris is the capital.",
                                      "user:Population?"}));
  EXPECT_EQ(stored("s1"), (std::vector<HistoryMessage>{{"user", "Capital of France?"},
                                                       {"ai", "Paris is the capital."},
                                                       {"user", "Population?"},
                                                       {"ai", "About 2 million."}}));
  EXPECT_EQ(first_column_texts("SELECT title || '/' || user_message_count FROM companion_sessions"),
            std::vector<std::string>{"French Capital Facts/2"});

  const std::string source = database::opaque_source_id("companion", "s1");
  EXPECT_EQ(ledger(), (std::vector<std::string>{"companion_session_started success " + source + " ai_companion",
                                                "ai_turn_completed success " + source + " ai_companion",
                                                "ai_turn_completed success " + source + " ai_companion"}));
}

TEST_F(CompanionTurn, MemoryLimitBoundsTheHistorySent) {
  for (int i = 0; i < 60; ++i)
    ASSERT_TRUE(companion::insert_companion_message("s", i % 2 ? "ai" : "user", "m" + std::to_string(i)).ok());
  struct Case {
    std::string limit;
    std::size_t history_sent;  // the stored turn itself is the user message, not history
  };
  for (const Case& c : {Case{"500", 49}, Case{"ten", 9}, Case{"1", 1}}) {
    set("companion_memory_limit", c.limit);
    answer_with("a");
    ASSERT_TRUE(turn("s", "q" + c.limit).ok());
    EXPECT_EQ(last_chat_messages().size(), c.history_sent + 2) << c.limit;
  }
}

TEST_F(CompanionTurn, MaskedMessageIsStoredAndSentAndTheAnswerCarriesTheNotice) {
  answer_with("Noted.");
  const auto answer = turn("s", "my api_key=Zq83hd82KdmeP0s2 please");
  ASSERT_TRUE(answer.ok()) << answer.error_text();
  EXPECT_EQ(*answer, "[Privacy notice: 1 sensitive span redacted before sending to AI.]\n\nNoted.");
  const auto history = stored("s");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].content.find("Zq83hd82KdmeP0s2"), std::string::npos) << history[0].content;
  EXPECT_NE(history[0].content.find("[REDACTED]"), std::string::npos);
  EXPECT_EQ(history[1].content, "Noted.");
  EXPECT_EQ(last_chat_messages().back(), "user:" + history[0].content);

  set("companion_mask_sensitive_data", "false");
  answer_with("Ok.");
  EXPECT_EQ(turn("s", "api_key=Zq83hd82KdmeP0s2", "r2").value_or(Json()), "Ok.");
  EXPECT_EQ(stored("s")[2].content, "api_key=Zq83hd82KdmeP0s2");
}

TEST_F(CompanionTurn, WebSearchGroundsTheAnswerWithTheMaskedQuery) {
  fakes::FakeWebServices web;
  set(web_search::kDefaultSearxngKey, web.base_url());
  set("ai_web_search_enabled", "true");
  set("ai_web_search_provider", "searxng");
  set("ai_web_search_max_results", "2");
  web.set_reply("GET", "/search",
                {.body = R"({"results":[{"title":"Rome guide","url":"https://rome.example/guide","content":"See it"}]})"});
  answer_with("Visit the Forum [1].");

  const auto answer = turn("s", "plan Rome, token=Zq83hd82KdmeP0s2");
  ASSERT_TRUE(answer.ok()) << answer.error_text();
  EXPECT_NE(answer->get<std::string>().find("[1]: https://rome.example/guide"), std::string::npos) << *answer;
  const auto query = web.requests().at(0).param("q").value_or("");
  EXPECT_EQ(query.find("Zq83hd82KdmeP0s2"), std::string::npos) << "the secret never leaves: " << query;
  const std::string system = last_chat_messages().front();
  EXPECT_NE(system.find("Rome guide"), std::string::npos);
  EXPECT_EQ(stored("s").back().content, answer->get<std::string>().substr(answer->get<std::string>().find("Visit")));

  // The failed search is tried again after a pause on the (manual) clock: move it on meanwhile.
  web.set_reply("GET", "/search", {.status = 500, .body = "down"});
  answer_with("Plain [1].");
  auto pending = std::async(std::launch::async, [this] { return turn("s", "again", "r2"); });
  while (pending.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
    clock_->advance(std::chrono::seconds(1));
  EXPECT_EQ(pending.get().value_or(Json()), "Plain [1].") << "no grounding, no source lines";
  EXPECT_EQ(last_chat_messages().front(), "system:" + std::string(companion::kCompanionInstruction));
}

TEST_F(CompanionTurn, VisionRefusalBecomesTheApologyOtherErrorsFailTheTurn) {
  model_.script_once("/api/chat", {.status = 400, .body = R"({"error":"model lacks VISION support"})"});
  model_.script_once("/api/generate", {.body = fakes::replies::generate_reply("chat-model", "Photo Question")});
  model_.set_installed_models({});  // no model to fall back to
  EXPECT_EQ(turn("s", "what is this?").value_or(Json()), std::string(companion::kVisionApology));
  EXPECT_EQ(stored("s").back(), (HistoryMessage{"ai", std::string(companion::kVisionApology)}));

  model_.script_once("/api/chat", {.status = 500, .body = "boom"});
  const auto failed = turn("t", "hello", "r2");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error_text(), "Ollama API error (status 500 Internal Server Error): boom");
  EXPECT_EQ(stored("t"), (std::vector<HistoryMessage>{{"user", "hello"}}));
  EXPECT_EQ(first_column_texts("SELECT title FROM companion_sessions WHERE session_id = 't'"),
            std::vector<std::string>{""});
  EXPECT_EQ(ledger().back(), "ai_turn_failed failure " + database::opaque_source_id("companion", "t") +
                                 " ai_companion");
}

TEST_F(CompanionTurn, RegistrationErrorsStoreNothingAndCancellationEndsTheTurn) {
  EXPECT_EQ(turn("s", "hi", "   ").error_text(), "AI request id is required");
  EXPECT_TRUE(stored("s").empty());
  EXPECT_TRUE(ledger().empty());

  model_.script_once("/api/chat", {.hang = true});
  auto running = std::async(std::launch::async, [this] { return turn("s", "slow", "busy"); });
  while (model_.requests_to("/api/chat").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(turn("s", "again", "busy").error_text(), "AI request is already active");
  EXPECT_EQ(ok("cancel_ai_generation", {{"requestId", "busy"}}), Json(nullptr));
  const auto cancelled = running.get();
  ASSERT_FALSE(cancelled.ok());
  EXPECT_EQ(cancelled.error_text(), "AI generation cancelled by user");
  EXPECT_EQ(stored("s"), (std::vector<HistoryMessage>{{"user", "slow"}}));

  answer_with("back");
  EXPECT_EQ(turn("s", "again", "busy").value_or(Json()), "back") << "the id is free once the turn ended";
}

}  // namespace
}  // namespace tavrelo::testing
