#include <gtest/gtest.h>

#include <thread>

#include "platform/sim/sim_desktop.h"
#include "speech/read_aloud/tts_playback.h"
#include "speech/speech_commands_fixture.h"
#include "support/sim_platform.h"
#include "utils/base64.h"

namespace tavrelo::speech::tests {
namespace {

// The commands on a started storage, playing on the simulated desktop's output.
class SpeakCommandsTest : public SpeechCommandsTest {
 protected:
  platform::sim::SimDesktop& sim() { return *desktop_->sim(); }

  std::string tts_rows() {
    return utf8_join(
        column("SELECT entry_type || '|' || text_content || '|' || word_count || '|' || duration_ms || '|' "
               "|| wpm || "
               "'|' || voice_id || '|' || language || '|' || timestamp FROM tts_history ORDER BY id"));
  }
  std::string history_rows() {
    return utf8_join(column(
        "SELECT entry_type || '|' || transcription_text || '|' || result_text || '|' || category || '|' || "
        "target_lang || '|' || word_count || '|' || duration_ms || '|' || wpm || '|' || saved || '|' || "
        "timestamp FROM speech_history ORDER BY id"));
  }
  std::string events() {
    return utf8_join(column(
        "SELECT feature || '|' || action || '|' || outcome || '|' || surface || '|' || source_id || '|' || "
        "quantity || '|' || character_count || '|' || duration_ms || '|' || result_count || '|' || "
        "occurred_at FROM analytics_events WHERE feature = 'speech' ORDER BY rowid"));
  }
  static std::string utf8_join(const std::vector<std::string>& rows) {
    std::string joined;
    for (const std::string& row : rows) joined += row + "\n";
    return joined;
  }

  testing::TempDir desktop_folder_;
  std::shared_ptr<platform::Platform> desktop_ = testing::make_sim_platform(desktop_folder_, clock_);
  InstalledTtsPlayback playback_{std::shared_ptr<platform::AudioOut>(desktop_, &desktop_->audio()), clock_};
};

TEST_F(SpeakCommandsTest, TheRunIsRecordedThenPlayed) {
  EXPECT_EQ(ok("speech_speak_text", {{"text", "hello world"}}), nullptr);
  const std::string now = std::to_string(now_ms());
  EXPECT_EQ(tts_rows(), "speak|hello world|2|640|200|system-default|id|" + now + "\n");
  EXPECT_EQ(history_rows(), "tts|hello world|hello world|Text-to-Speech|id|2|640|200.0|0|" + now + "\n");
  EXPECT_EQ(events(), "speech|speech_dictated|success|background|speech:tts_" + now +
                          "|2|11|640|1|2026-01-01T00:00:00+00:00\n");
  const auto played = sim().played_sounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].frames, 15'360u);
  EXPECT_TRUE(tts_is_playing());
  EXPECT_TRUE(ok("speech_get_tts_statistics")["total_sessions"] == 1);
}

TEST_F(SpeakCommandsTest, OptionsDecideKindCategorySpeedAndText) {
  struct Case {
    Json arguments;
    const char* tts_row;  // without the timestamp
    const char* category;
  };
  const Case cases[] = {
      {{{"text", "a b"}, {"options", {{"source", "read_aloud"}}}},
       "read_aloud|a b|2|640|200|system-default|id|",
       "Read Aloud"},
      {{{"text", "a b"}, {"options", {{"source", "   "}}}},
       "speak|a b|2|640|200|system-default|id|",
       "Text-to-Speech"},
      {{{"text", "a"}, {"options", {{"source", "voice_preview"}, {"voice_id", "system-gentle"}}}},
       "voice_preview|a|1|500|200|system-gentle|id|",
       "Voice Preview"},
      {{{"text", "a"}, {"options", {{"source", "playground"}, {"language", "en"}}}},
       "playground|a|1|500|200|system-default|en|",
       "Playground"},
      {{{"text", "a"}, {"options", {{"source", "ask_anything"}, {"speed", 1.25}}}},
       "ask_anything|a|1|500|250|system-default|id|",
       "AI Answers"},
      {{{"text", "a b c d"}, {"options", {{"speed", 0.5}}}},
       "speak|a b c d|4|2560|100|system-default|id|",
       "Text-to-Speech"},
      // Stored as received: the synthesised text is empty, the received one a word.
      {{{"text", "[laugh]"}, {"options", {{"paralinguistics_enabled", false}}}},
       "speak|[laugh]|1|500|200|system-default|id|",
       "Text-to-Speech"},
      {{{"text", "a"}, {"options", {{"source", "Read_Aloud"}}}},
       "Read_Aloud|a|1|500|200|system-default|id|",
       "Text-to-Speech"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.dump());
    testing::execute_shared_sql("DELETE FROM tts_history; DELETE FROM speech_history");
    clock_->advance(std::chrono::seconds(1));
    EXPECT_EQ(ok("speech_speak_text", c.arguments), nullptr);
    EXPECT_EQ(tts_rows(), c.tts_row + std::to_string(now_ms()) + "\n");
    EXPECT_EQ(column("SELECT category FROM speech_history"), std::vector<std::string>{c.category});
  }
  EXPECT_EQ(sim().played_sounds().size(), std::size(cases));
  EXPECT_TRUE(tts_is_playing()) << "each run stopped the one before";
}

TEST_F(SpeakCommandsTest, WithoutAnOutputTheRunIsStillCounted) {
  sim().remove_audio_device(true);
  const Result<Json> spoken = call("speech_speak_text", {{"text", "hello world"}});
  ASSERT_FALSE(spoken.ok());
  EXPECT_EQ(spoken.error_text(), "No audio output device found: No audio output device is available");
  EXPECT_EQ(column("SELECT COUNT(*) FROM tts_history"), std::vector<std::string>{"1"});
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"1"});
  EXPECT_EQ(column("SELECT COUNT(*) FROM analytics_events WHERE feature = 'speech'"),
            std::vector<std::string>{"1"});
  EXPECT_FALSE(tts_is_playing());
}

TEST_F(SpeakCommandsTest, AFailedRunInsertIsLoggedWithoutTheText) {
  testing::execute_shared_sql("DROP TABLE tts_history");
  ::testing::internal::CaptureStderr();
  const Result<Json> spoken = call("speech_speak_text", {{"text", "my secret words"}});
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(spoken.ok()) << spoken.error_text();
  EXPECT_NE(logged.find("Failed to insert TTS history record: no such table: tts_history"), std::string::npos)
      << logged;
  EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
  EXPECT_EQ(column("SELECT COUNT(*) FROM analytics_events WHERE feature = 'speech'"),
            std::vector<std::string>{"0"})
      << "no event without its run";
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"1"});
}

TEST_F(SpeakCommandsTest, SynthesizeOnlyAnswersTheAudio) {
  ASSERT_EQ(ok("speech_speak_text", {{"text", "playing"}}), nullptr);
  const Json result = ok("speech_synthesize_text", {{"text", ""}});
  EXPECT_EQ(result["text_length"], 44) << "the request for text is spoken";
  EXPECT_EQ(result["duration_ms"], 2560);
  EXPECT_EQ(result["sample_rate"], 24'000);
  EXPECT_EQ(result["voice_id"], "system-default");
  EXPECT_EQ(result["is_fallback"], false);
  std::vector<std::string> keys;
  for (const auto& [key, value] : result.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"audio_base64", "sample_rate", "duration_ms", "text_length",
                                            "voice_id", "is_fallback"}));
  EXPECT_EQ(base64_decode(result["audio_base64"].get<std::string>())->size(), 44u + 2 * 61'440);

  EXPECT_EQ(column("SELECT COUNT(*) FROM tts_history"), std::vector<std::string>{"1"});
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"1"});
  EXPECT_EQ(sim().played_sounds().size(), 1u);
  EXPECT_TRUE(tts_is_playing()) << "the sound playing goes on";
}

TEST_F(SpeakCommandsTest, OptionsAsAnArrayAndDecodingErrors) {
  const Json positional =
      ok("speech_synthesize_text", Json::parse(R"({"text":"a","options":["x-voice",2.0]})"));
  EXPECT_EQ(positional["voice_id"], "x-voice");
  EXPECT_EQ(positional["duration_ms"], 500);
  const Json empty = ok("speech_synthesize_text", Json::parse(R"({"text":"hello world","options":[]})"));
  EXPECT_EQ(empty["voice_id"], "system-default");
  EXPECT_EQ(empty["sample_rate"], 24000);
  EXPECT_EQ(empty["duration_ms"], 640);

  const Result<Json> repeated =
      call_written("speech_speak_text", R"({"text":"a","options":{"speed":1,"speed":2}})");
  ASSERT_FALSE(repeated.ok());
  EXPECT_NE(repeated.error_text().find("duplicate field `speed`"), std::string::npos)
      << repeated.error_text();
  EXPECT_FALSE(call("speech_speak_text", {{"options", Json::object()}}).ok());
  EXPECT_FALSE(call("speech_synthesize_text", {{"text", "a"}, {"options", {{"sample_rate", -1}}}}).ok());
  EXPECT_EQ(column("SELECT COUNT(*) FROM tts_history"), std::vector<std::string>{"0"});
  EXPECT_TRUE(sim().played_sounds().empty());
}

TEST_F(SpeakCommandsTest, PlaybackCommandsPauseResumeAndStop) {
  for (const char* command : {"speech_pause_playback", "speech_resume_playback", "speech_stop_playback"})
    EXPECT_EQ(ok(command), nullptr) << command << " with nothing playing";
  ASSERT_EQ(ok("speech_speak_text", {{"text", "hi"}}), nullptr);
  EXPECT_EQ(ok("speech_pause_playback"), nullptr);
  clock_->advance(std::chrono::seconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(tts_is_playing()) << "paused still counts as playing";
  EXPECT_EQ(ok("speech_resume_playback"), nullptr);
  EXPECT_EQ(ok("speech_stop_playback"), nullptr);
  EXPECT_FALSE(tts_is_playing());
}

// Before the storage is started nothing can be recorded, and the run still plays.
class SpeakBeforeStorageTest : public SpeakCommandsTest {
 protected:
  void SetUp() override {}
};

TEST_F(SpeakBeforeStorageTest, TheRunPlaysUnrecorded) {
  EXPECT_EQ(ok("speech_speak_text", {{"text", "hello world"}}), nullptr);
  EXPECT_EQ(sim().played_sounds().size(), 1u);
  EXPECT_TRUE(tts_is_playing());
}

}  // namespace
}  // namespace tavrelo::speech::tests
