#include <gtest/gtest.h>

#include "services/companion/companion_fixture.h"
#include "services/companion/session_title.h"
#include "services/companion/session_title_store.h"

namespace tavrelo::companion {
namespace {

TEST(SessionTitleText, CleansOrRejectsTheModelsAnswer) {
  struct Case {
    std::string answer;
    std::optional<std::string> title;
  };
  const std::string hundred(100, 'x');
  const std::string spaced = std::string(76, 'a') + "  bcdef" + std::string(30, 'c');
  const Case cases[] = {
      {"KEEP", std::nullopt},
      {"keep.", std::nullopt},
      {"Untitled", std::nullopt},
      {"**Manual Request**", std::nullopt},
      {"Empty session", std::nullopt},
      {"Tax", std::nullopt},   // one short word
      {"2024", std::nullopt},  // no ASCII letter
      {"Überblick", "Überblick"},
      {"Tax Return", "Tax Return"},
      {"```json\n\"Budget Planning For March\"\n```", "Budget Planning For March"},
      {"  'Trip\t to\n\n Rome'  ", "Trip to Rome"},
      {hundred, std::string(77, 'x') + "..."},
      // the cut falls right after a blank, which goes with it
      {spaced, std::string(76, 'a') + "..."},
      // a two-byte character straddling byte 77 is left out whole
      {std::string(76, 'a') + "é" + std::string(10, 'b'), std::string(76, 'a') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_session_title(c.answer), c.title) << c.answer;
}

TEST(SessionTitleText, ReplacesOnlyWhenTheTitleNoLongerFits) {
  struct Case {
    std::string current;
    std::string candidate;
    std::int64_t count;
    bool replaces;
  };
  const Case cases[] = {
      {"", "Anything", 5, true},
      {"Budget Planning", "Budget Planning For March", 3, false},
      {"Budget Planning", "Budget Planning For March", 1, true},
      {"Budget Planning For March", "Budget Planning", 3, false},
      {"Budget Planning", "budget planning", 1, false},
      {"Budget Planning", "budget planning", 7, false},
      {"Budget Planning", "Holiday Photos", 3, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(replaces_title(c.current, c.candidate, c.count), c.replaces)
        << c.current << " / " << c.candidate << " at " << c.count;
}

TEST(SessionTitleText, FallbackComesFromTheMessageThenTheAnswer) {
  EXPECT_EQ(fallback_session_title("Captured context:\nForeground app: x\nPlan the quarterly offsite agenda for "
                                   "the whole team",
                                   "answer"),
            "Plan the quarterly offsite agenda for");
  EXPECT_EQ(fallback_session_title("Captured text:", "Here is your summary"), "Here is your summary");
  EXPECT_EQ(fallback_session_title("Captured text:", ""), "Companion Conversation");
  EXPECT_EQ(fallback_session_title("ok", "2024"), "Companion Conversation");
}

TEST(SessionTitleText, UserPromptNamesTheCurrentTitleOrNone) {
  EXPECT_EQ(title_user_prompt("", "m", "a"), "Current title: (none)\n\nUser message:\nm\n\nAssistant response:\na");
  EXPECT_EQ(title_user_prompt("Trip", "m", "a"), "Current title: Trip\n\nUser message:\nm\n\nAssistant response:\na");
  EXPECT_EQ(kTitleSystemPrompt.size(), 344u);
}

class SessionTitleService : public testing::CompanionTest {
 protected:
  void title_answer(const std::string& text) {
    model_.script_once("/api/generate", {.body = fakes::replies::generate_reply("chat-model", text)});
  }
  static std::string title_of(const std::string& session) {
    const auto titles = testing::first_column_texts("SELECT title FROM companion_sessions WHERE session_id = ?1",
                                                    {session});
    return titles.empty() ? "<no row>" : titles.front();
  }
};

TEST_F(SessionTitleService, KeepsATitleTheModelKeepsAndFallsBackWithoutOne) {
  ASSERT_TRUE(touch_companion_session("s").ok());
  title_answer("KEEP");
  generate_session_title("s", "Plan my trip to Rome", "Sure", 1);
  EXPECT_EQ(title_of("s"), "Plan my trip to Rome") << "no title yet: the message's preview";

  title_answer("Untitled");
  generate_session_title("s", "And hotels?", "Sure", 2);
  EXPECT_EQ(title_of("s"), "Plan my trip to Rome");

  const auto request = model_.requests_to("/api/generate").back().json();
  EXPECT_EQ(request["system"], std::string(kTitleSystemPrompt));
  EXPECT_EQ(request["prompt"],
            "Current title: Plan my trip to Rome\n\nUser message:\nAnd hotels?\n\nAssistant response:\nSure");
}

TEST_F(SessionTitleService, CountDecidesWhetherALongerTitleReplacesTheStoredOne) {
  ASSERT_TRUE(store_session_title("s", "Budget Planning").ok());
  testing::execute_shared_sql("UPDATE companion_sessions SET user_message_count = 3 WHERE session_id = 's'");
  title_answer("Budget Planning For March");
  generate_session_title("s", "m", "a", 9);
  EXPECT_EQ(title_of("s"), "Budget Planning") << "the stored count, not the turn's, decides";

  testing::execute_shared_sql("UPDATE companion_sessions SET user_message_count = 1 WHERE session_id = 's'");
  title_answer("Budget Planning For March");
  generate_session_title("s", "m", "a", 9);
  EXPECT_EQ(title_of("s"), "Budget Planning For March");
}

TEST_F(SessionTitleService, AFailingModelGivesTheFallbackAndAMissingRowIsMade) {
  model_.script_once("/api/generate", {.status = 500, .body = "boom"});
  generate_session_title("new", "Captured text:", "", 1);
  EXPECT_EQ(title_of("new"), "Companion Conversation");
  EXPECT_EQ(testing::first_column_texts("SELECT user_message_count || '/' || (title_updated_at IS NOT NULL) FROM "
                                        "companion_sessions WHERE session_id = 'new'"),
            std::vector<std::string>{"0/1"});
}

}  // namespace
}  // namespace tavrelo::companion
