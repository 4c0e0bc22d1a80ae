#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/sim_program_fixture.h"

// The built-in voice, its status and the voices as `tavrelo invoke` answers them on the simulated
// desktop, whose output plays every sound.
namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;
using ordered = nlohmann::ordered_json;

class ReadAloudCli : public SimProgramTest {
 protected:
  ordered answer(const std::string& command, const ordered& args = ordered::object()) {
    const auto output = program_.run({"invoke", command, args.dump(), "--data-dir", data_.string()});
    EXPECT_EQ(output.exit_code, 0) << command << ": " << output.err;
    return output.exit_code == 0 ? ordered::parse(output.out) : ordered();
  }
  std::string log_text() {
    std::ifstream file(data_ / "logs" / "tavrelo.log");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

// A mono 16-bit WAV of four samples.
void write_small_wav(const fs::path& path) {
  const unsigned char bytes[] = {'R', 'I', 'F', 'F',  44, 0, 0, 0,    'W',  'A',  'V',  'E',  'f',
                                 'm', 't', ' ', 16,   0,  0, 0, 1,    0,    1,    0,    0x80, 0x3E,
                                 0,   0,   0,   0x7D, 0,  0, 2, 0,    16,   0,    'd',  'a',  't',
                                 'a', 8,   0,   0,    0,  0, 0, 0x10, 0x00, 0xF0, 0xFF, 0,    0};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(ReadAloudCli, SpeakRecordsTheRunAndSynthesizeOnlyAnswers) {
  EXPECT_EQ(answer("speech_speak_text", {{"text", "hello private words"}, {"options", {{"source", "   "}}}}),
            nullptr);
  const ordered statistics = answer("speech_get_tts_statistics");
  EXPECT_EQ(statistics["total_sessions"], 1);
  EXPECT_EQ(statistics["mode_breakdown"][0]["mode"], "speak");
  EXPECT_EQ(statistics["recent_entries"][0]["duration_ms"], 960);

  const ordered synthesized = answer("speech_synthesize_text", {{"text", "hello!"}});
  EXPECT_EQ(synthesized["text_length"], 6) << "no period after the exclamation mark";
  EXPECT_EQ(synthesized["duration_ms"], 500);
  EXPECT_EQ(answer("speech_get_tts_statistics")["total_sessions"], 1) << "synthesis writes nothing";
  EXPECT_EQ(log_text().find("private"), std::string::npos) << "spoken texts stay out of the log";
}

TEST_F(ReadAloudCli, StatusVoicesAndSetters) {
  const ordered status = answer("speech_get_tts_status");
  EXPECT_EQ(status["active_model_id"], "native-speech-synthesis");
  EXPECT_EQ(status["active_voice_id"], "system-default");
  EXPECT_EQ(status["active_language"], "id");
  EXPECT_EQ(answer("speech_set_active_tts_language", {{"language", " en "}}), nullptr);
  EXPECT_EQ(answer("speech_get_tts_status")["active_language"], "en") << "kept as a preference";
  const auto refused = program_.run(
      {"invoke", "speech_set_active_tts_model", R"({"modelId":"  "})", "--data-dir", data_.string()});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "Model ID cannot be empty\n");

  const fs::path recording = folder_ / "reference.ogg";
  write_small_wav(recording);
  const ordered clone = answer("speech_clone_voice_profile", {{"name", "Mine"},
                                                              {"gender", "female"},
                                                              {"description", "my voice"},
                                                              {"audioPath", recording.string()}});
  const std::string id = clone["id"];
  EXPECT_EQ(fs::path(clone["sample_audio_path"].get<std::string>()).filename(), id + ".wav");
  EXPECT_EQ(answer("speech_get_voice_profiles").size(), 6u);
  EXPECT_NE(log_text().find("Preset voice profile system-default not bundled ("), std::string::npos);

  EXPECT_EQ(answer("speech_delete_voice_profile", {{"voiceId", id}}), true);
  EXPECT_FALSE(fs::exists(clone["sample_audio_path"].get<std::string>()));
  EXPECT_EQ(answer("speech_delete_voice_profile", {{"voiceId", id}}), false);
  EXPECT_TRUE(fs::exists(recording)) << "the source stays";
}

TEST_F(ReadAloudCli, TheReaderStartsWithTheInstructionWhenNothingWasCopied) {
  const auto traced =
      program_.run({"invoke", "speech_trigger_read_aloud", "{}", "--data-dir", data_.string(), "--trace"});
  ASSERT_EQ(traced.exit_code, 0) << traced.err;
  EXPECT_EQ(traced.out, "null\n");
  EXPECT_NE(traced.err.find(
                R"({"event":"speech://read-aloud-start","payload":{"text":"Tidak ada teks yang disorot. )"
                R"(Silakan sorot teks di aplikasi mana pun lalu tekan shortcut lagi.","word_count":16,)"
                R"("chunk_size":1,"wpm":250,"voice_id":"auto","language":"id"}})"),
            std::string::npos)
      << traced.err;

  const auto blank = program_.run(
      {"invoke", "speech_trigger_read_aloud", R"({"text":"  "})", "--data-dir", data_.string(), "--trace"});
  EXPECT_EQ(blank.exit_code, 1);
  EXPECT_EQ(blank.err, "No text available to read aloud\n");
}

TEST_F(ReadAloudCli, AMicrophoneRequestNobodyAnswersIsADenialThatIsKept) {
  EXPECT_EQ(answer("speech_check_mic_permission"), "not_determined");
  EXPECT_EQ(answer("speech_request_mic_permission"), "denied");
  EXPECT_EQ(answer("speech_check_mic_permission"), "denied");
}

}  // namespace
}  // namespace tavrelo::testing
