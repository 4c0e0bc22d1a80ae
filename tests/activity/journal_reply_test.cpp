#include "activity/worker/journal_reply.h"

#include <gtest/gtest.h>

#include "activity/worker/reflection_prompts.h"
#include "prompt_resources.h"
#include "utils/json_reader.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

TEST(UnfenceModelReply, RemovesOneFenceAtEachEndAndTheSurroundingSpace) {
  const struct {
    const char* reply;
    const char* text;
  } cases[] = {
      {" \n```json\n{\"a\":1}\n```\n ", "{\"a\":1}"},
      {"```\n{\"a\":1}```", "{\"a\":1}"},
      {"{\"a\":1}\n```", "{\"a\":1}"},
      {"```json```json{}``````", "```json{}```"},  // once only
      {"```JSON {}", "JSON {}"},                   // the word is matched exactly
      {"{}", "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(unfence_model_reply(c.reply), c.text) << c.reply;
}

TEST(MentionsFirstPerson, FindsTheWordsAmongRunsOfAsciiLetters) {
  const struct {
    std::vector<std::string> texts;
    bool first_person;
  } cases[] = {
      {{"I'm refactoring the parser"}, true},  // the apostrophe splits "i" from "m"
      {{"Fixed bug2i3 today"}, true},          // digits split too
      {{"Aku menulis tes"}, true},
      {{"SAYA belajar"}, true},
      {{"Shipped it for me"}, true},
      {{"MY notes"}, true},
      {{"Image pipeline merged", "mine", "Ichiro", "akustik"}, false},
      {{"İ"}, true},  // full lower-casing gives "i" and a combining dot, which splits
      {{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.empty() ? "" : c.texts.front());
    EXPECT_EQ(mentions_first_person(c.texts), c.first_person);
  }
}

std::optional<StructuredJournal> accept(const std::string& reply) {
  return accept_journal_reply(reply);
}

TEST(AcceptJournalReply, RepairsWhatTheModelLeftOutWithTheTemplate) {
  const auto journal = accept("```json\n{\"what_i_did\": [\"I fixed the parser\"]}\n```");
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->date, "2026-06-03");
  EXPECT_EQ(journal->truth_score, 85);
  EXPECT_EQ(journal->dominant_state, DominantState::DeepWork);
  EXPECT_EQ(journal->what_i_did, std::vector<std::string>{"I fixed the parser"});
  EXPECT_TRUE(journal->what_moved_forward.empty());
  EXPECT_TRUE(journal->missing_context_warnings.empty());
  ASSERT_EQ(journal->evidence_links.size(), 1u);
  const EvidenceLink& link = journal->evidence_links.front();
  EXPECT_EQ(link.claim_id, "dummy");
  EXPECT_EQ(link.source_type, EvidenceSourceType::RawTracker);
  EXPECT_EQ(link.source_key, "summary");
  EXPECT_EQ(link.source_value, "summary");
  EXPECT_EQ(link.timestamp_start, parse_rfc3339("2026-06-03T00:00:00Z").value());
  EXPECT_FLOAT_EQ(link.confidence, 0.9F);
  EXPECT_EQ(link.privacy_level, PrivacyLevel::Safe);

  // An empty evidence list is filled the same way; the model's own values stay.
  const auto kept = accept(R"({"date":"2026-03-10","truth_score":40,"dominant_state":"recovery",)"
                           R"("what_i_did":["my break"],"evidence_links":[]})");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->date, "2026-03-10");
  EXPECT_EQ(kept->truth_score, 40);
  EXPECT_EQ(kept->dominant_state, DominantState::Recovery);
  EXPECT_EQ(kept->evidence_links.size(), 1u);
}

TEST(AcceptJournalReply, RefusesWhatDoesNotReadOrFailsACheck) {
  const struct {
    const char* name;
    std::string reply;
    bool accepted;
  } cases[] = {
      {"truth_score 100", R"({"truth_score":100,"what_i_did":["I shipped"]})", true},
      {"truth_score 101", R"({"truth_score":101,"what_i_did":["I shipped"]})", false},
      {"truth_score 300 does not read", R"({"truth_score":300})", false},
      {"negative truth_score does not read", R"({"truth_score":-1})", false},
      {"no first person in any narrative list",
       R"({"what_i_did":["Shipped the parser"],"what_blocked_me":["Flaky tests"]})", false},
      {"first person in a later list is enough",
       R"({"what_i_did":["Shipped"],"what_to_continue_tomorrow":["aku lanjut"]})", true},
      {"warnings play no part", R"({"what_i_did":["Shipped"],"missing_context_warnings":["I was away"]})",
       false},
      {"no narrative items pass", R"({"missing_context_warnings":["nothing"]})", true},
      {"a present member keeps its wrong type", R"({"what_i_did":"I did"})", false},
      {"a non-array evidence list stays and fails", R"({"evidence_links":{}})", false},
      {"an unknown state fails", R"({"dominant_state":"sleepy"})", false},
      {"an array is no journal", R"([])", false},
      {"no JSON", "I had a good day", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(accept(c.reply).has_value(), c.accepted);
  }
}

TEST(PassesJournalChecks, NarrativeItemsNeedEvidence) {
  StructuredJournal journal;
  journal.truth_score = 90;
  EXPECT_TRUE(passes_journal_checks(journal));
  journal.what_moved_forward = {"I merged it"};
  EXPECT_FALSE(passes_journal_checks(journal));
  journal.evidence_links.push_back({});
  EXPECT_TRUE(passes_journal_checks(journal));
  EXPECT_TRUE(has_narrative_items(journal));
}

TEST(ReflectionPrompts, AreTheTextsOfTheResourceFiles) {
  EXPECT_EQ(reflection_system_prompt(tone_line(std::nullopt)),
            tests::prompt_resource("reflection_system_prompt.txt", {""}));
  EXPECT_EQ(reflection_system_prompt(tone_line("Casual")),
            tests::prompt_resource("reflection_system_prompt.txt", {"Write in a Casual style. "}));
  EXPECT_EQ(journal_formatter_instruction(), tests::prompt_resource("journal_formatter_instruction.txt"));
  EXPECT_EQ(
      reflection_user_prompt("\nC\n", "[]", semantic_block("parser"), "\nG\n"),
      tests::prompt_resource(
          "reflection_user_prompt.txt",
          {"\nC\n", "[]",
           "\nSemantic Clustering shows the user is focused on this cross-app topic: [parser]\n", "\nG\n"}));
  EXPECT_EQ(semantic_block(""), "");
  // The instruction's template is itself a journal that reads.
  const std::string instruction = journal_formatter_instruction();
  const auto open = instruction.find('{');
  const auto close = instruction.rfind('}');
  EXPECT_TRUE(read_structured_journal(instruction.substr(open, close - open + 1)).ok());
}

}  // namespace
}  // namespace tavrelo::activity
