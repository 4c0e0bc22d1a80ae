#include <gtest/gtest.h>

#include "services/voice_actions/translation_prompt.h"
#include "services/voice_actions/voice_action_fixture.h"

namespace tavrelo::voice_actions::tests {
namespace {

class TranslationTest : public VoiceActionTest {};

const std::string kIntoIndonesianSystem =
    "You are an expert real-time bilingual voice translator.\n"
    "Translate accurately, fluently, and idiomatically from English to Indonesian.\n"
    "\n"
    "CRITICAL RULES:\n"
    "1. Translation Accuracy: Convey the exact meaning, tone, and nuance from English into natural "
    "Indonesian.\n"
    "2. Acoustic Correction: Before translating, correct speech-to-text acoustic misrecognitions and "
    "spelling "
    "mistakes in the spoken source (e.g. 'bussiness' -> 'business', 'sprint backlok' -> 'sprint backlog').\n"
    "3. Terminology Integrity: Strictly preserve technical terms, programming identifiers, commands, brand "
    "names, "
    "and domain-specific terminology in their original English/standard form. NEVER translate technical "
    "jargon "
    "literally.\n"
    "4. Disfluency Removal: Remove spoken filler words, hesitations, stutters, false starts, and abandoned "
    "corrections (e.g. 'um', 'uh', 'anu', 'eh', 'ya kan', 'kayak gitu', \"I I\", \"let's go to\u2014 I mean "
    "the "
    "park\"). Translate only the speaker's final, corrected intent.\n"
    "5. Clean Formatting: Add appropriate punctuation and capitalization.\n"
    "6. Content Fidelity: Never invent, add, or remove meaning \u2014 translate exactly what the speaker "
    "said, only "
    "cleaned and corrected.\n"
    "- Target Context: General translation.\n"
    "- Tone: neutral, clear, professional, and approachable.\n"
    "7. Example (English -> Indonesian):\n"
    "   Spoken: \"um we uh need to, like, finalize the sprint backlog before, ya, the retro\"\n"
    "   Translated: \"Kita perlu menyelesaikan sprint backlog sebelum retro.\"\n"
    "8. Output: Provide ONLY the translated text with zero quotes, preamble, or notes.";

TEST_F(TranslationTest, AnyTargetButEnglishTranslatesIntoIndonesianWithoutStreaming) {
  server_.set_generated_pieces({" \"Laporan selesai.\" "});
  VoiceActionRequest asked = request("the report is done titik", 20'000);
  asked.target_lang = "de";
  const SpeechTranscribeResult result = run_translation_action(host_, asked, client());

  EXPECT_EQ(result.action, "translate");
  EXPECT_EQ(result.final_text, "Laporan selesai.");
  EXPECT_DOUBLE_EQ(result.wpm, 6.0);
  const auto sent = generate_requests();
  ASSERT_EQ(sent.size(), 1u);
  const auto body = sent[0].json();
  EXPECT_EQ(body["stream"], false);
  EXPECT_EQ(body["system"], kIntoIndonesianSystem);
  EXPECT_EQ(body["prompt"],
            "Source Language: English\nTarget Language: Indonesian\n\nSpoken Text:\nthe report is done .");
  EXPECT_EQ(body["options"]["num_predict"], 64);
  EXPECT_TRUE(host_.notes_starting("speech://refinement-token").empty());
  EXPECT_EQ(host_.notes(), std::vector<std::string>{"deliver [Laporan selesai.] from Voice Translation"});

  const auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].entry_type, "translate");
  EXPECT_EQ(rows[0].target_lang, "de");
  EXPECT_EQ(rows[0].transcription_text, "the report is done titik");
}

TEST_F(TranslationTest, EnglishTargetReversesThePairAndTheExample) {
  const LanguagePair pair = translation_languages("en");
  EXPECT_EQ(pair.source, "Indonesian");
  EXPECT_EQ(pair.target, "English");
  const std::string system = translation_system_prompt(pair, std::string("Slack"), "formal");
  EXPECT_NE(system.find("from Indonesian to English.\n"), std::string::npos);
  EXPECT_NE(
      system.find("\n- Target Context: Active in Slack. Keep formatting and technical terms natural for this "
                  "environment.\n- Tone: formal, polished, professional, precise, and well-structured.\n7. "
                  "Example (Indonesian -> English):\n   Spoken: \"eh gimana ya, kita perlu, anu, finalize "
                  "sprint backlog sebelum retro\"\n   Translated: \"We need to finalize the sprint backlog "
                  "before the retro.\"\n8. Output:"),
      std::string::npos)
      << system;
  EXPECT_EQ(translation_user_prompt(pair, std::string("Slack"), "halo", "", ""),
            "Active App: Slack\nSource Language: Indonesian\nTarget Language: English\n\nSpoken Text:\nhalo");
}

TEST_F(TranslationTest, FailedOrEmptyTranslationsTypeTheCleanedSource) {
  server_.set_generated_pieces({"\"  \""});
  EXPECT_EQ(run_translation_action(host_, request("um kita rapat besok"), client()).final_text,
            "kita rapat besok");

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_translation_action(host_, request("uh kita rapat lusa"), unreachable_client()).final_text,
            "kita rapat lusa");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Ollama translation failed ("), std::string::npos) << logged;
  EXPECT_NE(logged.find("); falling back to source text"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("rapat"), std::string::npos) << "no transcript in the log";
  EXPECT_EQ(host_.notes_starting("deliver").size(), 2u);
}

TEST_F(TranslationTest, SupersededOrSilentTranslationsTypeNothing) {
  host_.newest_session = 5;
  server_.set_generated_pieces({"Halo."});
  EXPECT_EQ(run_translation_action(host_, request("hello"), client()).final_text, "Halo.");
  EXPECT_TRUE(host_.notes().empty());
  EXPECT_EQ(history().size(), 1u);

  const auto skipped = run_translation_action(host_, request("  "), client());
  EXPECT_EQ(skipped.action, "translate");
  EXPECT_TRUE(skipped.final_text.empty());
  EXPECT_EQ(history().size(), 1u);
}

}  // namespace
}  // namespace tavrelo::voice_actions::tests
