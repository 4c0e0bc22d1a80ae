#include <gtest/gtest.h>

#include "services/voice_actions/dictation_prompt.h"
#include "services/voice_actions/visual_context.h"
#include "services/voice_actions/voice_action_fixture.h"
#include "speech/dictionary/dictionary_store.h"

namespace tavrelo::voice_actions::tests {
namespace {

class DictationTest : public VoiceActionTest {};

const std::string kDefaultDictationSystem =
    "You are a real-time voice dictation editor.\n"
    "CRITICAL RULES:\n"
    "1. Punctuation & Casing: Add punctuation and capitalization.\n"
    "2. Acoustic Correction & Typos: Correct speech-to-text misrecognitions and spelling.\n"
    "3. Normalization & Self-Repair: Normalize slang; remove fillers, stutters, false starts, and abandoned "
    "corrections. Keep only final intent.\n"
    "4. SMART Paraphrase: ONLY reword where grammar, clarity, or concision requires it. Never add "
    "information or "
    "change, reorder, drop, or invent content.\n"
    "5. Content Fidelity: Never invent, add, or remove meaning; preserve all names, numbers, and details.\n"
    "6. Structured Formatting & Inverse Text Normalization: Use lists for explicit sequences and paragraphs "
    "for "
    "new topics. Normalize unambiguous numbers, dates, times, and currencies (e.g. 'twenty six million "
    "dollars' "
    "-> '$26M'). Never apply these transformations in code, technical, or programming context.\n"
    "7. Technical Terms & Code: Preserve brands, technical terms, commands, identifiers, and jargon "
    "exactly.\n"
    "- Context: General text input.\n"
    "- Tone: neutral, clear, professional, and approachable.\n"
    "\n"
    "8. Example (raw -> polished):\n"
    "   Raw: \"um i i need send report to marketing tomorrow\"\n"
    "   Polished: \"I need to send the report to marketing by tomorrow.\"\n"
    "9. Output: Provide ONLY the polished text with no quotes, notes, or preamble.";

TEST_F(DictationTest, VerbatimTypesTheCorrectedTranscriptWithoutAModel) {
  host_.current_settings.transcription_mode = "verbatim";
  const SpeechTranscribeResult result =
      run_dictation_action(host_, request("um jam titik dua tiga"), client());

  EXPECT_EQ(result.final_text, "um jam : tiga");  // fillers stay in verbatim mode
  EXPECT_EQ(result.transcription, "um jam titik dua tiga");
  EXPECT_EQ(result.word_count, 4u);
  EXPECT_DOUBLE_EQ(result.wpm, 40.0);
  EXPECT_TRUE(generate_requests().empty());

  const auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].entry_type, "dictation");
  EXPECT_EQ(rows[0].result_text, "um jam : tiga");
  EXPECT_EQ(rows[0].category, "Messaging");
  EXPECT_FALSE(rows[0].target_lang.has_value());
  EXPECT_EQ(host_.notes(), (std::vector<std::string>{
                               "deliver [um jam : tiga] from Voice Dictation",
                               "track [um jam : tiga] #" + std::to_string(*rows[0].id) + " in 77",
                               "learn [um jam titik dua tiga] -> [um jam : tiga]",
                           }));
}

TEST_F(DictationTest, SmartModeStreamsTheRefinementAndTypesItsTidiedAnswer) {
  server_.set_generated_pieces({"  \"Hello", ", world.\" "});
  const SpeechTranscribeResult result =
      run_dictation_action(host_, request("um hello comma world", 0), client());

  EXPECT_EQ(result.final_text, "Hello, world.");
  EXPECT_DOUBLE_EQ(result.wpm, 130.0);
  const auto sent = generate_requests();
  ASSERT_EQ(sent.size(), 1u);
  const auto body = sent[0].json();
  EXPECT_EQ(body["stream"], true);
  EXPECT_EQ(body["model"], "chat-model");
  EXPECT_EQ(body["keep_alive"], "5m");
  EXPECT_EQ(body["options"]["num_predict"], 64);
  EXPECT_EQ(body["system"], kDefaultDictationSystem);
  EXPECT_EQ(body["prompt"], "Raw Spoken Transcription:\num hello , world");
  EXPECT_FALSE(body.contains("images") && !body["images"].empty());
  EXPECT_EQ(host_.notes_starting("speech://refinement-token"),
            (std::vector<std::string>{R"(speech://refinement-token "  \"Hello")",
                                      R"(speech://refinement-token ", world.\" ")",
                                      R"(speech://refinement-token "")"}));  // the closing piece
  EXPECT_EQ(host_.notes_starting("deliver"),
            std::vector<std::string>{"deliver [Hello, world.] from Voice Dictation"});
}

TEST_F(DictationTest, PromptsFollowTheApplicationToneAndLanguage) {
  speech::DictationSettings settings;
  settings.inference_language = " id-ID ";
  settings.refinement_tone = "formal";
  const std::string system = dictation_system_prompt(settings, std::string("Visual Studio Code"));
  EXPECT_NE(system.find(
                "\n- Active Application: Visual Studio Code\n- Context: Code editor or terminal. Format "
                "programming identifiers in proper casing (camelCase, snake_case) or inline code.\n- Tone: "
                "formal, polished, professional, precise, and well-structured.\n- Output Language: The "
                "polished output MUST be written entirely in id-ID.\n8. Example (raw -> polished):\n   Raw: "
                "\"um saya saya perlu kirim laporan ke marketing besok\"\n   Polished: \"Saya perlu "
                "mengirim laporan ke marketing besok.\"\n9. Output:"),
            std::string::npos)
      << system;

  settings.inference_language = "AUTO";
  settings.refinement_tone = "casual";
  const std::string other = dictation_system_prompt(settings, std::string("Notepad"));
  EXPECT_NE(other.find(
                "\n- Active Application: Notepad\n- Context: Adjust tone and formatting appropriate for this "
                "environment.\n- Tone: casual, friendly, natural, relaxed, clear, and grammatical.\n\n8. "
                "Example (raw -> polished):\n   Raw: \"um i i need"),
            std::string::npos)
      << other;

  EXPECT_EQ(dictation_user_prompt(std::string("Notepad"), "hi there", "\n\nDICT", "\n\nNOTE"),
            "Active App: Notepad\n\nRaw Spoken Transcription:\nhi there\n\nDICT\n\nNOTE");
}

TEST_F(DictationTest, DictionaryCorrectsTheTranscriptAndReachesThePrompt) {
  host_.current_settings.streaming_refinement = false;
  ASSERT_TRUE(speech::upsert_dictionary_entry("cubernetes", "Kubernetes", false, 1.0, std::nullopt).ok());
  server_.set_generated_pieces({"Deploy to Kubernetes."});
  run_dictation_action(host_, request("deploy to cubernetes"), client());

  const auto sent = generate_requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json()["stream"], false);
  EXPECT_EQ(
      sent[0].json()["prompt"],
      "Raw Spoken Transcription:\ndeploy to Kubernetes\n\nCustom User Dictionary & Phonetic Mappings:\n- "
      "\"cubernetes\" -> \"Kubernetes\"\n(If any spoken words sound similar, match phonetically, or "
      "represent "
      "misrecognized variations of these terms, accurately replace and polish them to match the dictionary "
      "terms.)");
}

TEST_F(DictationTest, SupersededSessionStopsStreamingStoresItsRowAndTypesNothing) {
  server_.set_generated_pieces({"One", " two", " three"});
  host_.on_emit = [this](std::string_view event) {
    if (event == "speech://refinement-token") host_.newest_session = 2;
  };
  const SpeechTranscribeResult result = run_dictation_action(host_, request("one two three"), client());

  EXPECT_EQ(host_.notes_starting("speech://refinement-token").size(), 1u);
  EXPECT_EQ(result.final_text, "One two");
  EXPECT_TRUE(host_.notes_starting("deliver").empty());
  EXPECT_TRUE(host_.notes_starting("track").empty());
  EXPECT_EQ(host_.notes_starting("learn").size(), 1u);
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].result_text, "One two");
}

TEST_F(DictationTest, ModelFailuresFallBack) {
  // A refused stream is retried without streaming.
  server_.script_once("/api/generate", fakes::ScriptedReply{500, R"({"error":"busy"})"});
  server_.set_generated_pieces({"Retried."});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_dictation_action(host_, request("so retried"), client()).final_text, "Retried.");
  std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Streaming Layer 2 refinement failed (Ollama API error: 500"), std::string::npos)
      << logged;
  const auto sent = generate_requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].json()["stream"], false);

  // No server at all: the Layer 1 text, fillers removed.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_dictation_action(host_, request("um the report is ready"), unreachable_client()).final_text,
            "the report is ready");
  logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Ollama Layer 2 refinement unavailable ("), std::string::npos) << logged;
  EXPECT_EQ(logged.find("report"), std::string::npos) << "no transcript in the log";

  // An answer of only quotation marks types the Layer 1 text.
  server_.set_generated_pieces({" \"\" "});
  EXPECT_EQ(run_dictation_action(host_, request("uh fine then"), client()).final_text, "fine then");
}

TEST_F(DictationTest, WindowImageGoesWithTheRequestAndARefusalRetriesTextOnly) {
  set_preference("text_model", "vision-model");
  server_.set_show_reply("vision-model", fakes::FakeJson{{"capabilities", {"completion", "vision"}}});
  host_.window_picture = tiny_png_base64();
  server_.script_once("/api/generate",
                      fakes::ScriptedReply{500, R"({"error":"this model does not support images"})"});
  server_.set_generated_pieces({"Five words are right here."});

  ::testing::internal::CaptureStderr();
  const auto result = run_dictation_action(host_, request("five words are right here"), client());
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.final_text, "Five words are right here.");
  EXPECT_NE(logged.find("Vision-capable model rejected the image (Ollama API error"), std::string::npos)
      << logged;

  const auto sent = generate_requests();
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_EQ(sent[0].json()["images"].size(), 1u);
  EXPECT_EQ(sent[0].json()["stream"], false);
  const std::string prompt = sent[0].json()["prompt"];
  EXPECT_TRUE(
      prompt.ends_with("what is visible on screen. Do NOT add content that is neither in the transcription "
                       "nor visible in the image.]"));
  EXPECT_FALSE(sent[1].json().contains("images") && !sent[1].json()["images"].empty());
  EXPECT_EQ(sent[1].json()["prompt"], prompt) << "the retry keeps the note";

  // Four words are too few for a picture.
  host_.window_captures = 0;
  run_dictation_action(host_, request("four words right here"), client());
  EXPECT_EQ(host_.window_captures, 0);
}

TEST_F(DictationTest, ScreenPicturesNeverLeaveThisMachine) {
  host_.window_picture = tiny_png_base64();
  const auto lan = ollama::new_ollama_client("http://192.168.77.1:11434", "llava:7b", "embed-model");
  ::testing::internal::CaptureStderr();
  const VisualContext visual =
      window_visual_context(host_, host_.current_settings, lan, std::nullopt, "one two three four five");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(visual.images.empty());
  EXPECT_TRUE(visual.note.empty());
  EXPECT_EQ(host_.window_captures, 0);
  EXPECT_NE(logged.find("WARN"), std::string::npos) << logged;

  // On this machine the same picture goes, once prepared.
  set_preference("text_model", "llava:7b");
  server_.set_show_reply("llava:7b", fakes::FakeJson{{"capabilities", {"vision"}}});
  const VisualContext local =
      window_visual_context(host_, host_.current_settings, client(), std::nullopt, "one two three four five");
  ASSERT_EQ(local.images.size(), 1u);
  EXPECT_EQ(local.note.size(), 250u);
}

TEST_F(DictationTest, NoiseOnlyTranscriptDoesNothing) {
  const auto result = run_dictation_action(host_, request(" ... ?! "), client());
  EXPECT_EQ(result.action, "dictate");
  EXPECT_TRUE(result.transcription.empty());
  EXPECT_EQ(result.word_count, 0u);
  EXPECT_DOUBLE_EQ(result.wpm, 0.0);
  EXPECT_TRUE(history().empty());
  EXPECT_TRUE(host_.notes().empty());
}

}  // namespace
}  // namespace tavrelo::voice_actions::tests
