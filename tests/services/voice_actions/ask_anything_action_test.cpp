#include <gtest/gtest.h>

#include "services/voice_actions/voice_action_fixture.h"
#include "services/web_search/grounding.h"
#include "support/scoped_time_zone.h"

namespace tavrelo::voice_actions::tests {
namespace {

class AskAnythingTest : public VoiceActionTest {
 protected:
  static std::vector<web_search::WebSearchResult> three_results() {
    return {{"One", "https://one.example/", "first", "one.example", std::nullopt},
            {"Two", "https://two.example/", "second", "two.example", std::nullopt},
            {"Three", "https://three.example/", "third", "three.example", std::nullopt}};
  }
};

constexpr std::string_view kLastRule =
    "If grounding context or screen image is provided, integrate the facts seamlessly without "
    "meta-commentary (do "
    "NOT say 'Based on the search results' or 'Looking at the screen').";

TEST_F(AskAnythingTest, QuestionIsCleanedAnsweredShownAndStored) {
  const testing::ScopedTimeZone zone("Asia/Jakarta");
  std::string answer;
  for (int i = 0; i < 25; ++i) answer += "word ";
  server_.set_generated_pieces({"  " + answer + " "});
  const SpeechTranscribeResult result =
      run_ask_anything_action(host_, request("what is two plus two question mark", 20'000), client());

  EXPECT_EQ(result.action, "ask_anything");
  EXPECT_EQ(result.transcription, "what is two plus two question mark");
  EXPECT_EQ(result.word_count, 25u);
  EXPECT_DOUBLE_EQ(result.wpm, 75.0);
  const auto sent = generate_requests();
  ASSERT_EQ(sent.size(), 1u);
  const auto body = sent[0].json();
  EXPECT_EQ(body["prompt"], "what is two plus two ?");
  EXPECT_EQ(body["stream"], false);
  EXPECT_EQ(body["options"]["num_predict"], 64);
  const std::string system = body["system"];
  EXPECT_TRUE(
      system.starts_with("You are a concise, ultra-fast AI assistant answering a quick voice query.\n"
                         "Current Date & Time: Thursday, 01 January 2026 07:00:00 WIB\n"))
      << system;
  EXPECT_TRUE(system.ends_with(kLastRule)) << "no grounding block while web search is off";

  const std::string trimmed(answer.substr(0, answer.size() - 1));
  EXPECT_EQ(host_.notes(), (std::vector<std::string>{
                               R"(speech://ask-anything-started "what is two plus two ?")",
                               "search [what is two plus two ?] 3",
                               "show answer",
                               "speech://ask-anything-completed \"" + trimmed + "\"",
                               "refocus answer",
                           }));
  const auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].entry_type, "ask_anything");
  EXPECT_EQ(rows[0].result_text, trimmed);
  EXPECT_DOUBLE_EQ(rows[0].wpm, 75.0);
}

TEST_F(AskAnythingTest, WebResultsGroundThePromptAndAreCited) {
  host_.web_results = three_results();
  server_.set_generated_pieces({"Paris [1], says [3]."});
  const auto result = run_ask_anything_action(host_, request("capital of france", 0), client());

  const std::string expected_answer =
      web_search::append_source_citations("Paris [1], says [3].", three_results());
  EXPECT_NE(expected_answer, "Paris [1], says [3].");
  EXPECT_EQ(result.final_text, expected_answer);
  EXPECT_DOUBLE_EQ(result.wpm, 140.0);
  EXPECT_EQ(history()[0].result_text, expected_answer);
  EXPECT_EQ(host_.notes_starting("speech://ask-anything-completed"),
            std::vector<std::string>{"speech://ask-anything-completed " + Json(expected_answer).dump()});

  const std::string system = generate_requests()[0].json()["system"];
  EXPECT_TRUE(system.ends_with(std::string(kLastRule) + "\n\n" +
                               web_search::build_web_grounding_context(three_results(), 400)));

  // A failed search only drops the grounding.
  host_.web_results = web_search::SearchOutcome(Error("offline"));
  server_.set_generated_pieces({"No idea [1]."});
  EXPECT_EQ(run_ask_anything_action(host_, request("capital of france"), client()).final_text,
            "No idea [1].");
}

TEST_F(AskAnythingTest, ModelFailureBecomesTheVisibleAnswer) {
  const auto result = run_ask_anything_action(host_, request("hello there"), unreachable_client());
  EXPECT_TRUE(result.final_text.starts_with("Error generating answer via local AI: ")) << result.final_text;
  EXPECT_GT(result.final_text.size(), std::string("Error generating answer via local AI: ").size());
  EXPECT_EQ(host_.notes_starting("speech://ask-anything-completed"),
            std::vector<std::string>{"speech://ask-anything-completed " + Json(result.final_text).dump()});
}

TEST_F(AskAnythingTest, ScreenPictureGoesAlongWithItsNote) {
  set_preference("text_model", "vision-model");
  server_.set_show_reply("vision-model", fakes::FakeJson{{"capabilities", {"vision"}}});
  server_.set_vision_reply("It shows a terminal.");
  host_.screen_picture = "data:image/png;base64," + tiny_png_base64();
  const auto result = run_ask_anything_action(host_, request("what is this"), client());

  EXPECT_EQ(result.final_text, "It shows a terminal.");
  const auto body = generate_requests()[0].json();
  ASSERT_EQ(body["images"].size(), 1u);
  EXPECT_EQ(
      body["prompt"],
      "User Query: what is this\n\n[Visual Context: a full screen capture of the computer screen accompanies "
      "this request. Use what is visible on screen together with web grounding to accurately and concisely "
      "answer the user's question.]");
}

TEST_F(AskAnythingTest, SupersededQuestionIsStoredButNotShown) {
  host_.newest_session = 9;
  server_.set_generated_pieces({"Four."});
  run_ask_anything_action(host_, request("two plus two"), client());
  EXPECT_TRUE(host_.notes_starting("show").empty());
  EXPECT_TRUE(host_.notes_starting("speech://ask-anything-completed").empty());
  EXPECT_EQ(history().size(), 1u);

  const auto skipped = run_ask_anything_action(host_, request("\t...\n"), client());
  EXPECT_TRUE(skipped.final_text.empty());
  EXPECT_DOUBLE_EQ(skipped.wpm, 0.0);
  EXPECT_EQ(history().size(), 1u);
}

}  // namespace
}  // namespace tavrelo::voice_actions::tests
