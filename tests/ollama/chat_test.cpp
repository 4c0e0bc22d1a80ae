#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "ollama/chat.h"
#include "ollama/context_budget.h"
#include "ollama/model_server_fixture.h"

namespace tavrelo::ollama {
namespace {

using ChatTest = testing::ModelServerTest;
using fakes::FakeJson;

// A text of exactly `tokens` tokens (" a" is one token each).
std::string text_of_tokens(std::size_t tokens) {
  std::string text;
  for (std::size_t i = 0; i < tokens; ++i) text += " a";
  return text;
}

TEST_F(ChatTest, SendsMessagesOptionsAndKeepAlive) {
  set_preference("ai_keep_alive", "Infinite");
  ChatInput input{"sys", "hello", "data:image/png;base64,QUJD", 0.7f, std::nullopt,
                  {{"user", "earlier"}, {"assistant", "reply"}}};
  auto reply = chat_with_fallback(input, CancelFlag{});
  ASSERT_TRUE(reply.ok()) << reply.error_text();
  EXPECT_EQ(reply->content, "Hello, world");

  const auto sent = server_.requests_to("/api/chat");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body,
            R"({"model":"chat-model","messages":[{"role":"system","content":"sys"},)"
            R"({"role":"user","content":"earlier"},{"role":"assistant","content":"reply"},)"
            R"({"role":"user","content":"hello","images":["QUJD"]}],"stream":false,)"
            R"("options":{"num_ctx":4096,"temperature":0.7},"keep_alive":"-1"})");
}

TEST_F(ChatTest, HistoryBudget) {
  struct Case {
    const char* name;
    std::string system;
    std::vector<ChatTurn> history;
    std::vector<std::string> expected;  // messages after the system one
  };
  const Case cases[] = {
      {"long system prompt leaves no budget", text_of_tokens(3100), {{"user", "old"}, {"assistant", "x"}},
       {"user:now"}},
      {"newest turn alone too big", "s", {{"user", "short"}, {"assistant", text_of_tokens(3100)}}, {"user:now"}},
      {"repeated user message skipped", "s", {{"assistant", "a1"}, {"user", "now"}}, {"assistant:a1", "user:now"}},
      {"all fits", "s", {{"user", "u1"}, {"assistant", "a1"}}, {"user:u1", "assistant:a1", "user:now"}},
  };
  for (const auto& c : cases) {
    const auto messages = assemble_chat_messages(c.system, "now", std::nullopt, c.history);
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < messages.size(); ++i) rest.push_back(messages[i].role + ":" + messages[i].content);
    EXPECT_EQ(rest, c.expected) << c.name;
    EXPECT_FALSE(messages.back().images) << c.name;
  }
}

TEST_F(ChatTest, LongSystemPromptAndMessageAreCutToFitTheContext) {
  const auto messages = assemble_chat_messages(text_of_tokens(3500), text_of_tokens(2000), "QUJD", {});
  ASSERT_EQ(messages.size(), 2u);
  const std::size_t total = token_count(messages[0].content) + token_count(messages[1].content);
  EXPECT_LE(total + 2 * kMessageOverhead + kAnswerReserve, kChatContextSize);
  EXPECT_GE(token_count(messages[1].content), 1000u);  // the message keeps a fair share
  EXPECT_EQ(messages[1].images, std::vector<std::string>{"QUJD"});
}

TEST_F(ChatTest, FallsBackToTheFirstChatModel) {
  server_.set_missing_model("chat-model");
  server_.set_installed_models({FakeJson{{"name", "nomic-embed-text"}}, FakeJson{{"name", "tavrelo-qwen:1.5b"}},
                                FakeJson{{"name", "llama3:8b"}}});
  auto reply = chat_with_fallback(ChatInput{"s", "hi"}, CancelFlag{});
  ASSERT_TRUE(reply.ok()) << reply.error_text();
  const auto sent = server_.requests_to("/api/chat");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].json()["model"], "llama3:8b");
  EXPECT_EQ(sent[1].json()["messages"], sent[0].json()["messages"]);
}

TEST_F(ChatTest, FallbackChoiceAndErrors) {
  EXPECT_EQ(choose_fallback_model({"bge-m3", "all-embed"}), "bge-m3");
  EXPECT_EQ(choose_fallback_model({}), std::nullopt);

  server_.set_missing_model("chat-model");
  auto no_models = chat_with_fallback(ChatInput{"s", "hi"}, CancelFlag{});
  EXPECT_EQ(no_models.error_text(),
            R"(Ollama API error (status 404 Not Found): {"error":"model \"chat-model\" not found, try pulling it first"})");

  server_.set_installed_models({FakeJson{{"name", "other"}}});
  invalidate_models_cache();
  server_.set_missing_model("other");
  EXPECT_NE(chat_with_fallback(ChatInput{"s", "hi"}, CancelFlag{}).error_text().find("other"), std::string::npos);
}

TEST_F(ChatTest, CancelledBeforeStartSendsNothing) {
  CancelFlag flag;
  flag.abort();
  EXPECT_EQ(chat_with_fallback(ChatInput{"s", "hi"}, flag).error_text(), kAiGenerationCancelled);
  EXPECT_TRUE(server_.requests_to("/api/chat").empty());
}

TEST_F(ChatTest, CancellingAHangingChatEndsItWithoutFallback) {
  fakes::ScriptedReply hanging;
  hanging.hang = true;
  server_.script_always("/api/chat", hanging);
  server_.set_installed_models({FakeJson{{"name", "llama3"}}});
  auto guard = register_ai_request("turn-1");
  ASSERT_TRUE(guard.ok());
  auto outcome = std::async(std::launch::async, [&] { return chat_with_fallback(ChatInput{"s", "hi"}, guard->flag()); });
  while (server_.requests_to("/api/chat").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(cancel_ai_generation(" turn-1 ").ok());
  ASSERT_EQ(outcome.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(outcome.get().error_text(), kAiGenerationCancelled);
  EXPECT_EQ(server_.requests_to("/api/chat").size(), 1u);
}

TEST(AiRequests, RegistrationLifecycle) {
  EXPECT_EQ(register_ai_request("   ").error_text(), kAiRequestIdRequired);
  {
    auto first = register_ai_request(" r1 ");
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->id(), "r1");
    EXPECT_EQ(register_ai_request("r1").error_text(), kAiRequestAlreadyActive);
    auto moved = std::move(first).value();
    EXPECT_TRUE(cancel_ai_generation("r1").ok());
    EXPECT_TRUE(moved.flag().aborted());
  }
  EXPECT_EQ(cancel_ai_generation("r1").error(), Error(std::string(kAiRequestNoLongerActive)));
  EXPECT_TRUE(register_ai_request("r1").ok());
}

TEST(AiRequests, WaitForCancellationReturnsOnceTheFlagIsSet) {
  auto guard = register_ai_request("waiting");
  ASSERT_TRUE(guard.ok());
  auto waiter = std::async(std::launch::async, [&] { wait_for_cancellation(guard->flag()); });
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  ASSERT_TRUE(cancel_ai_generation("waiting").ok());
  EXPECT_EQ(waiter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

}  // namespace
}  // namespace tavrelo::ollama
