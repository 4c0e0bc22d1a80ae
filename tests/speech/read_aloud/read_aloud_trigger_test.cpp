#include "speech/read_aloud/read_aloud_trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/preference_store.h"
#include "speech/read_aloud/tts_status.h"
#include "speech/settings/active_tts_language.h"
#include "speech/speech_commands_fixture.h"
#include "support/recorded_events.h"
#include "support/recording_event_sink.h"

namespace tavrelo::speech::tests {
namespace {

// The trigger on a started storage with empty settings and language caches, a clipboard the test
// fills, and a record of what the pages were sent and whether the reader was opened.
class ReadAloudTriggerTest : public SpeechCommandsTest {
 protected:
  ReadAloudTriggerTest() { forget_active_tts_language_for_testing(); }
  ~ReadAloudTriggerTest() override {
    services::set_event_sink(nullptr);
    forget_active_tts_language_for_testing();
  }

  ReadAloudHost host() {
    return {[this] { return clipboard_; }, [this] { ++readers_opened_; },
            [this](std::string_view event, const Json& payload) { events_.record(event, payload); }};
  }

  Result<std::string> clipboard_ = Error("Failed to get text from clipboard: nothing there");
  int readers_opened_ = 0;
  tavrelo::testing::RecordedEvents events_;
};

TEST_F(ReadAloudTriggerTest, AGivenTextIsTrimmedAndAnnouncedWithTheDefaultsInOrder) {
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(trigger_read_aloud(host(), "  Hello \t world\n ").ok());
  const std::string logged = ::testing::internal::GetCapturedStderr();

  const auto payloads = events_.payloads_of(kReadAloudStartEvent);
  ASSERT_EQ(payloads.size(), 1u);
  EXPECT_EQ(
      payloads[0].dump(),
      R"({"text":"Hello \t world","word_count":2,"chunk_size":1,"wpm":250,"voice_id":"auto","language":"id"})");
  EXPECT_EQ(readers_opened_, 1);
  EXPECT_NE(logged.find("[INFO] [SPEECH] Triggering Live Read Aloud RSVP: 2 words, chunk size 1, 250 WPM, "
                        "language 'id', voice 'auto'"),
            std::string::npos)
      << logged;
  EXPECT_EQ(logged.find("Hello"), std::string::npos) << "the text stays out of the log: " << logged;
}

TEST_F(ReadAloudTriggerTest, ABlankGivenTextFailsAndNothingHappens) {
  clipboard_ = std::string("clipboard words are not read for a given text");
  for (const std::string blank : {"", "   ", "\n\t \u00a0"}) {
    const Status triggered = trigger_read_aloud(host(), blank);
    ASSERT_FALSE(triggered.ok());
    EXPECT_EQ(triggered.error_text(), "No text available to read aloud");
  }
  EXPECT_TRUE(events_.all().empty());
  EXPECT_EQ(readers_opened_, 0);
}

TEST_F(ReadAloudTriggerTest, WithoutATextTheClipboardIsReadElseTheInstruction) {
  const std::string instruction(kNothingHighlightedInstruction);
  const struct {
    const char* name;
    Result<std::string> clipboard;
    std::string text;
    std::uint64_t words;
  } cases[] = {
      {"copied words", std::string("  copied   words\n"), "copied   words", 2},
      {"empty clipboard", std::string(""), instruction, 16},
      {"blank clipboard", std::string(" \n "), instruction, 16},
      {"clipboard read fails", Error("Failed to get text from clipboard: locked"), instruction, 16},
  };
  for (const auto& c : cases) {
    clipboard_ = c.clipboard;
    const Result<ReadAloudPayload> planned = plan_read_aloud(host(), std::nullopt);
    ASSERT_TRUE(planned.ok()) << c.name;
    EXPECT_EQ(planned->text, c.text) << c.name;
    EXPECT_EQ(planned->word_count, c.words) << c.name;
  }
}

TEST_F(ReadAloudTriggerTest, ReaderParametersComeFromTheSettingsAndTheStoredChoices) {
  struct Case {
    const char* name;
    std::function<void(DictationSettings&)> change;
    std::vector<std::pair<std::string_view, std::string>> stored;
    std::uint64_t chunk;
    std::uint32_t wpm;
    std::string voice;
    std::string language;
  };
  const Case cases[] = {
      {"inference language when reading language is auto",
       [](DictationSettings& s) { s.inference_language = "en"; },
       {},
       1,
       250,
       "auto",
       "en"},
      {"reading language wins",
       [](DictationSettings& s) {
         s.tts_language = "id";
         s.inference_language = "en";
       },
       {},
       1,
       250,
       "auto",
       "id"},
      {"stored active language when both are auto",
       [](DictationSettings&) {},
       {{kActiveTtsLanguageKey, "de"}},
       1,
       250,
       "auto",
       "de"},
      {"slow speed raised", [](DictationSettings& s) { s.tts_rsvp_wpm = 50; }, {}, 1, 100, "auto", "id"},
      {"fast speed capped", [](DictationSettings& s) { s.tts_rsvp_wpm = 4000; }, {}, 1, 1000, "auto", "id"},
      {"chunk of 0 raised",
       [](DictationSettings& s) { s.tts_rsvp_chunk_size = 0; },
       {},
       1,
       250,
       "auto",
       "id"},
      {"chunk of 25 kept",
       [](DictationSettings& s) { s.tts_rsvp_chunk_size = 25; },
       {},
       25,
       250,
       "auto",
       "id"},
      {"stored active voice as stored",
       [](DictationSettings&) {},
       {{kActiveVoiceKey, "system-narrator"}},
       1,
       250,
       "system-narrator",
       "id"},
      {"chosen voice wins",
       [](DictationSettings& s) { s.tts_voice_id = "cloned-x"; },
       {{kActiveVoiceKey, "system-narrator"}},
       1,
       250,
       "cloned-x",
       "id"},
  };
  for (const Case& c : cases) {
    testing::execute_shared_sql("DELETE FROM preferences");
    for (const auto& [key, value] : c.stored) ASSERT_TRUE(database::write_preference(key, value).ok());
    DictationSettings settings;
    c.change(settings);
    store_speech_settings(settings);
    const Result<ReadAloudPayload> planned = plan_read_aloud(host(), "read me");
    ASSERT_TRUE(planned.ok()) << c.name;
    EXPECT_EQ(planned->chunk_size, c.chunk) << c.name;
    EXPECT_EQ(planned->wpm, c.wpm) << c.name;
    EXPECT_EQ(planned->voice_id, c.voice) << c.name;
    EXPECT_EQ(planned->language, c.language) << c.name;
  }
}

TEST_F(ReadAloudTriggerTest, TheCommandAnnouncesToEveryPageOrRefusesABlankText) {
  services::set_event_sink(std::make_shared<tavrelo::testing::RecordingEventSink>(events_));
  EXPECT_EQ(call("speech_trigger_read_aloud", {{"text", "   "}}).error_text(),
            "No text available to read aloud");
  EXPECT_TRUE(events_.all().empty());

  EXPECT_EQ(ok("speech_trigger_read_aloud", {{"text", " two words "}}), nullptr);
  // Without windows there is no clipboard to read: the instruction is read instead.
  EXPECT_EQ(ok("speech_trigger_read_aloud"), nullptr);
  const auto payloads = events_.payloads_of(kReadAloudStartEvent);
  ASSERT_EQ(payloads.size(), 2u);
  EXPECT_EQ(payloads[0]["text"], "two words");
  EXPECT_EQ(payloads[1]["text"], std::string(kNothingHighlightedInstruction));
  EXPECT_EQ(payloads[1]["word_count"], 16);
}

}  // namespace
}  // namespace tavrelo::speech::tests
