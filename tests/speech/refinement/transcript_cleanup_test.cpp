#include "speech/refinement/transcript_cleanup.h"

#include <gtest/gtest.h>

namespace tavrelo::speech {
namespace {

TEST(FuzzyWordMatch, SoundOrOneEditOnCores) {
  struct Case {
    const char* a;
    const char* b;
    bool match;
  };
  const Case cases[] = {
      {"rabbit", "rabid", true},    // same phonetic key
      {"cat", "bat", false},        // different keys, too short for spelling
      {"tablet", "cable", false},   // two edits
      {"window", "widow", true},    // one edit
      {"hello,", "(hello)", true},  // cores compared
      {"2023", "1999", false},      // no letters, no phonetic key
      {"Kubernetes", "kubernetis", true},
      {"...", "hello", false},
      {"window", "windowss", false},  // different keys, lengths two apart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fuzzy_word_match(c.a, c.b), c.match) << c.a << " / " << c.b;
  }
}

TEST(SelectBestAlternatives, ChoosesPerSegmentByTheDictionary) {
  const RecognitionAlternatives alternatives = {{"open get hub", "open github"}, {}, {"today", "to day"}};
  EXPECT_EQ(select_best_alternatives("raw", alternatives, {}), "open get hub today");
  EXPECT_EQ(select_best_alternatives("raw", alternatives, {{"github", "GitHub"}}), "open github today");
  EXPECT_EQ(select_best_alternatives("raw", {{}, {}}, {{"github", "GitHub"}}), "raw");
  EXPECT_EQ(select_best_alternatives("raw", {}, {{"github", "GitHub"}}), "raw");
  // A near match scores a point; a tie keeps the earlier candidate.
  EXPECT_EQ(
      select_best_alternatives("", {{"call Jon", "call Jonn", "call Jonathan"}}, {{"Jonathon", "Jonathan"}}),
      "call Jonathan");
}

TEST(RelevantDictionaryWords, MentionedNearlyMentionedOrApplied) {
  const std::vector<DictionaryPair> pairs = {{"kubernetes", "Kubernetes"},
                                             {"tavrelo app", "Tavrelo"},
                                             {"postgres", "PostgreSQL"},
                                             {"zebra", "Zebra"}};
  EXPECT_EQ(relevant_dictionary_words(pairs, "deploy to kubernetis", {{"the app"}}, {"postgres"}),
            (std::vector<std::string>{"kubernetes", "tavrelo app", "postgres"}));
  EXPECT_TRUE(relevant_dictionary_words({}, "kubernetes", {}, {}).empty());
}

TEST(BuildDictionaryPrompt, ListsRelevantPairsInDictionaryOrderUpTo200) {
  EXPECT_EQ(
      build_dictionary_prompt({{"gitub", "GitHub"}, {"x", "y"}}, {"gitub"}),
      "\n\nCustom User Dictionary & Phonetic Mappings:\n- \"gitub\" -> \"GitHub\"\n(If any spoken words "
      "sound similar, match phonetically, or represent misrecognized variations of these terms, accurately "
      "replace and polish them to match the dictionary terms.)");
  EXPECT_EQ(build_dictionary_prompt({{"gitub", "GitHub"}}, {}), "");
  EXPECT_EQ(build_dictionary_prompt({}, {"gitub"}), "");

  std::vector<DictionaryPair> pairs;
  std::vector<std::string> relevant;
  for (int i = 0; i < 250; ++i) {
    pairs.push_back({"w" + std::to_string(i), "r"});
    relevant.push_back("w" + std::to_string(249 - i));
  }
  const std::string prompt = build_dictionary_prompt(pairs, relevant);
  EXPECT_NE(prompt.find("- \"w199\" -> \"r\"\n("), std::string::npos);
  EXPECT_EQ(prompt.find("\"w200\""), std::string::npos);
  EXPECT_NE(prompt.find(":\n- \"w0\""), std::string::npos);
}

TEST(RemoveFillerWords, DropsFillersStuttersAndPunctuationOnlyTokens) {
  EXPECT_EQ(remove_filler_words("Um, I I think, uh, we should -- go"), "I think, we should go");
  EXPECT_EQ(remove_filler_words("hello\num\nworld  "), "hello\n\nworld");
  EXPECT_EQ(remove_filler_words("UH Hmm. umm uhh"), "umm uhh");
  EXPECT_EQ(remove_filler_words("the The um the end"), "the end");
  EXPECT_EQ(remove_filler_words("  \n um \n"), "");
}

TEST(RefinementToneLine, ExactToneNamesOnly) {
  EXPECT_EQ(refinement_tone_line("casual"),
            "- Tone: casual, friendly, natural, relaxed, clear, and grammatical.");
  EXPECT_EQ(refinement_tone_line("formal"),
            "- Tone: formal, polished, professional, precise, and well-structured.");
  EXPECT_EQ(refinement_tone_line("Casual"), "- Tone: neutral, clear, professional, and approachable.");
}

}  // namespace
}  // namespace tavrelo::speech
