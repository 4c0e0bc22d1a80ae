#include "speech/dictionary/auto_learn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_model_replies.h"
#include "fakes/fake_model_server.h"
#include "speech/dictionary/dictionary_store.h"
#include "speech/speech_commands_fixture.h"

namespace tavrelo::speech::tests {
namespace {

class AutoLearnTest : public SpeechCommandsTest {
 protected:
  ollama::OllamaClient client() const { return ollama::new_ollama_client(model_.base_url(), "learner", ""); }
  void answer(const std::string& text) {
    model_.script_once("/api/generate", {.body = fakes::replies::generate_reply("learner", text)});
  }
  // "word -> replacement (is_auto, confidence, heard)" for every entry.
  std::vector<std::string> entries() {
    return testing::first_column_texts(
        "SELECT word || ' -> ' || replacement || ' (' || is_auto || ', ' || confidence || ', ' || "
        "COALESCE(original_heard, 'NULL') || ')' FROM speech_dictionary ORDER BY id");
  }
  // Runs the pass with the log captured; the log never holds a learned word.
  std::string learn(std::string_view raw, std::string_view final_text, bool with_client = true) {
    ::testing::internal::CaptureStderr();
    run_auto_learn(raw, final_text, with_client ? std::optional(client()) : std::nullopt);
    return ::testing::internal::GetCapturedStderr();
  }

  fakes::FakeModelServer model_;
};

TEST_F(AutoLearnTest, AClosePairFromTheAlignmentIsStoredWithoutAskingTheModel) {
  const std::string logged = learn("the meating starts", "the meeting starts");
  EXPECT_EQ(entries(), std::vector<std::string>{"meating -> meeting (1, 0.92, meating)"});
  EXPECT_TRUE(model_.requests().empty());
  EXPECT_NE(logged.find("via sequence alignment (92% confidence): 7 chars -> 7 chars"), std::string::npos)
      << logged;
  EXPECT_NE(logged.find("[INFO] [SPEECH] Auto-learn pass finished in "), std::string::npos) << logged;
  EXPECT_EQ(logged.find("meating"), std::string::npos) << logged;
}

TEST_F(AutoLearnTest, AnUnrelatedWordIsNotLearnedAndTheModelIsAskedOnce) {
  answer("not json at all");
  learn("put it in the refrigerator now", "put it in the dishwasher now");
  EXPECT_TRUE(entries().empty());
  const auto requests = model_.requests_to("/api/generate");
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(model_.requests().size(), 1u) << "the configured model needs no listing";
  const auto body = requests[0].json();
  EXPECT_EQ(body["model"], "learner");
  EXPECT_EQ(body["prompt"],
            "Original Transcription: \"put it in the refrigerator now\"\n"
            "User Corrected Text: \"put it in the dishwasher now\"");
  EXPECT_EQ(body["system"].get<std::string>(), auto_learn_system_text());
  EXPECT_EQ(auto_learn_system_text().size(), 592u);
  EXPECT_EQ(body.contains("options"), false);
}

TEST_F(AutoLearnTest, TheModelsAnswerGivesAtMostOnePair) {
  answer(
      "```json\n{\"pairs\": [{\"misheard\": 7}, {\"misheard\": \" «meating» \", \"correct\": \"meeting!\"},"
      " {\"misheard\": \"teh\", \"correct\": \"the\"}]}\n```");
  learn("we start the refrigerator", "we start the dishwasher");
  answer(R"({"misheard": "kube", "correct": "Kubernetes"})");
  learn("we start the refrigerator", "we start the dishwasher");
  answer(R"({"pairs": [{"misheard": "Same", "correct": "same"}]})");
  learn("we start the refrigerator", "we start the dishwasher");
  EXPECT_EQ(entries(), (std::vector<std::string>{"meating -> meeting (1, 0.92, meating)",
                                                 "kube -> Kubernetes (1, 0.92, kube)"}));
}

TEST_F(AutoLearnTest, WhatIsNotLearned) {
  ASSERT_TRUE(upsert_dictionary_entry("Meating", "Meeting", false, 1.0, std::nullopt).ok());
  const std::string translated = learn("saya mau makan nasi goreng", "I want to eat fried rice");
  EXPECT_NE(translated.find("Skipping auto-learn: text pair has near-zero overlap (0%, acoustic ratio: 0%) "
                            "indicating full translation"),
            std::string::npos)
      << translated;
  learn("  same text ", "same text");
  learn("", "typed");
  learn("the refrigerator", "the dishwasher", /*with_client=*/false);
  EXPECT_TRUE(model_.requests().empty());
  // The word is known in another case: not stored again, so the model is asked instead.
  answer(R"({"misheard": "MEATING", "correct": "meetings"})");
  learn("the meating starts", "the meeting starts");
  EXPECT_EQ(model_.requests_to("/api/generate").size(), 1u);
  EXPECT_EQ(entries(), std::vector<std::string>{"Meating -> Meeting (0, 1.0, NULL)"});
}

}  // namespace
}  // namespace tavrelo::speech::tests
