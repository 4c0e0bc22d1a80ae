#include <gtest/gtest.h>

#include "services/assistant_chat/assistant_chat_fixture.h"
#include "services/assistant_chat/chat_history.h"
#include "services/assistant_chat/plain_chat.h"

namespace tavrelo::assistant_chat {
namespace {

using fakes::FakeJson;
using ChatHistoryTest = testing::AssistantChatTest;
using Entries = std::vector<ChatHistoryEntry>;

Entries cached() {
  auto entries = get_cached_chat_history();
  EXPECT_TRUE(entries.ok()) << entries.error_text();
  return entries.ok() ? *entries : Entries{};
}

TEST_F(ChatHistoryTest, ElevenRowsGiveTheTenNewestOldestFirst) {
  for (int i = 1; i <= 11; ++i) ASSERT_TRUE(insert_chat_message(i % 2 ? "user" : "assistant", "m" + std::to_string(i)).ok());
  const auto entries = cached();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.front(), (ChatHistoryEntry{"assistant", "m2"}));
  EXPECT_EQ(entries.back(), (ChatHistoryEntry{"user", "m11"}));
  EXPECT_EQ(texts("SELECT created_at FROM chat_history LIMIT 1"), (std::vector<std::string>{"2026-01-01T00:00:00+00:00"}));
}

TEST_F(ChatHistoryTest, CacheLivesThirtySecondsAfterItsLastRead) {
  ASSERT_TRUE(insert_chat_message("user", "first").ok());
  EXPECT_EQ(cached().size(), 1u);
  ASSERT_TRUE(insert_chat_message("user", "second").ok());

  clock_->advance(std::chrono::milliseconds(29'999));
  EXPECT_EQ(cached().size(), 1u) << "still the cached list";
  clock_->advance(std::chrono::seconds(20));
  EXPECT_EQ(cached().size(), 1u) << "each read renews it";
  clock_->advance(std::chrono::seconds(30));
  EXPECT_EQ(cached().size(), 2u) << "expired after 30 s unread";

  ASSERT_TRUE(insert_chat_message("user", "third").ok());
  invalidate_chat_history_cache();
  EXPECT_EQ(cached().size(), 3u);

  database::shared_connection().clear();
  EXPECT_EQ(cached().size(), 3u) << "a cached list needs no database";
  invalidate_chat_history_cache();
  EXPECT_EQ(get_cached_chat_history().error_text(), database::kDatabaseNotInitialized);
}

TEST_F(ChatHistoryTest, ClearingRemovesOnlyTheAssistantsRowsAndEvents) {
  ASSERT_TRUE(insert_chat_message("user", "hi").ok());
  EXPECT_EQ(cached().size(), 1u);
  sql("INSERT INTO companion_sessions (session_id, created_at, updated_at) VALUES ('work', 'x', 'x')");
  sql("INSERT INTO companion_chat_history (session_id, role, content, created_at) VALUES ('work', 'user', 'hey', 'x')");
  sql("INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, surface, created_at) VALUES "
      "('e1', 'x', 'ai_chat', 'ai_turn_completed', 'success', 'ai_chat', 'x'), "
      "('e2', 'x', 'ai_companion', 'ai_turn_completed', 'success', 'ai_companion', 'x')");

  ASSERT_TRUE(clear_chat_history().ok());
  EXPECT_TRUE(cached().empty());
  EXPECT_EQ(texts("SELECT feature FROM analytics_events"), (std::vector<std::string>{"ai_companion"}));
  EXPECT_EQ(texts("SELECT session_id FROM companion_sessions"), (std::vector<std::string>{"work"}));
  EXPECT_EQ(texts("SELECT content FROM companion_chat_history"), (std::vector<std::string>{"hey"}));
  EXPECT_EQ(events_.payloads_of("cache:invalidated"), (std::vector<Json>{Json{{"surface", "chat"}}}));
}

TEST_F(ChatHistoryTest, PlainChatSendsTheCallersConversationAndOneFinishedChunk) {
  EXPECT_TRUE(cached().empty());
  server_.set_generated_pieces({"Sure."});
  auto reply = run_plain_chat({"and now?", {{"user", "before"}, {"assistant", "ok"}}, "plain-1"});
  ASSERT_TRUE(reply.ok()) << reply.error_text();
  EXPECT_EQ(*reply, "Sure.");

  const auto request = server_.requests_to("/api/chat").back().json();
  EXPECT_EQ(request["messages"], (FakeJson::array({{{"role", "system"}, {"content", "You are a helpful AI Assistant."}},
                                                   {{"role", "user"}, {"content", "before"}},
                                                   {{"role", "assistant"}, {"content", "ok"}},
                                                   {{"role", "user"}, {"content", "and now?"}}})));
  EXPECT_FALSE(request["options"].contains("temperature"));
  EXPECT_EQ(events_.payloads_of("ai-chat-stream-chunk"), (std::vector<Json>{Json{{"chunk", "Sure."}, {"done", true}}}));
  EXPECT_EQ(events_.count("cache:invalidated"), 0u);
  EXPECT_TRUE(cached().empty()) << "the plain chat leaves the cache alone";
  EXPECT_EQ(texts("SELECT role || ':' || content FROM chat_history"),
            (std::vector<std::string>{"user:and now?", "assistant:Sure."}));
  EXPECT_EQ(texts("SELECT outcome FROM analytics_events WHERE feature = 'ai_chat'"), (std::vector<std::string>{"success"}));

  server_.script_always("/api/chat", {500, R"({"error":"down"})"});
  EXPECT_NE(run_plain_chat({"again", {}, "plain-2"}).error_text().find("status 500"), std::string::npos);
  EXPECT_EQ(events_.count("ai-chat-stream-chunk"), 1u);
  EXPECT_EQ(texts("SELECT COUNT(*) FROM analytics_events WHERE outcome = 'failure'"), (std::vector<std::string>{"1"}));
}

}  // namespace
}  // namespace tavrelo::assistant_chat
