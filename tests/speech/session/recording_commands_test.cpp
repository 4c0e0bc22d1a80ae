#include <gtest/gtest.h>

#include "speech/session/audio_recorder.h"
#include "speech/session/live_transcription.h"
#include "speech/speech_commands_fixture.h"
#include "support/recording_event_sink.h"

namespace tavrelo::speech::tests {
namespace {

// The process-wide session state and recorder behind the commands; each test starts its own
// session so that ids of earlier tests are stale.
class RecordingCommandsTest : public SpeechCommandsTest {
 protected:
  RecordingCommandsTest() {
    services::set_event_sink(std::make_shared<testing::RecordingEventSink>(events_));
  }
  ~RecordingCommandsTest() override {
    services::set_event_sink(nullptr);
    speech_session_state().clear_active_mode();
    if (audio_recorder().recording()) audio_recorder().stop();
  }

  testing::RecordedEvents events_;
};

TEST_F(RecordingCommandsTest, SyncStoresTheCurrentSessionsTextAndDropsStalePushes) {
  auto& state = speech_session_state();
  const auto stale = state.begin_session();
  const auto id = state.begin_session();
  EXPECT_EQ(ok("speech_sync_live_transcription",
               {{"transcription", " titik dua "},
                {"sessionId", id},
                {"alternatives", Json::array({Json::array({"titik dua", "titik"})})}}),
            nullptr);
  EXPECT_EQ(
      ok("speech_sync_live_transcription",
         {{"transcription", "old"}, {"sessionId", stale}, {"alternatives", nullptr}, {"finalized", true}}),
      nullptr);
  EXPECT_EQ(state.take_live_transcription(id), "titik dua");
  EXPECT_EQ(state.take_recognition_alternatives(id), (RecognitionAlternatives{{"titik dua", "titik"}}));
}

TEST_F(RecordingCommandsTest, MalformedPushesGetTheRoutersTexts) {
  const auto missing = call("speech_sync_live_transcription", {{"finalized", true}});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error_text(),
            "invalid args `transcription` for command `speech_sync_live_transcription`: command "
            "speech_sync_live_transcription missing required key transcription");
  EXPECT_FALSE(call("speech_sync_live_transcription",
                    {{"transcription", "x"}, {"alternatives", Json::array({"flat"})}}));
  EXPECT_FALSE(call("speech_append_audio_samples", {{"samples", Json::array({"loud"})}}));
  EXPECT_FALSE(call("speech_append_audio_samples", {{"samples", Json::array({0.5, 1e40})}}));
}

TEST_F(RecordingCommandsTest, StartAppendStopRoundTripsTheSamplesAndReportsLevels) {
  ok("speech_start_recording");
  EXPECT_EQ(ok("speech_get_recording_state")["active"], true);
  ok("speech_append_audio_samples", {{"samples", {0.5, -0.25}}});
  ok("speech_append_audio_samples", {{"samples", Json::array()}});
  EXPECT_EQ(events_.count("speech://audio-level"), 1u);
  EXPECT_EQ(ok("speech_stop_recording"), (Json{0.5, -0.25}));
  EXPECT_EQ(ok("speech_stop_recording"), Json::array());
}

TEST_F(RecordingCommandsTest, RecordingStateNamesTheModeAndTargetLanguage) {
  auto& state = speech_session_state();
  const auto id = state.begin_session();
  state.set_active_mode(SpeechMode::translate);
  EXPECT_EQ(ok("speech_get_recording_state"),
            (Json{{"active", true}, {"mode", "translate"}, {"target_lang", "id"}, {"session_id", id}}));
  ok("speech_start_recording");
  ok("speech_stop_recording");  // clears the mode as well
  EXPECT_EQ(ok("speech_get_recording_state"),
            (Json{{"active", false}, {"mode", nullptr}, {"target_lang", "id"}, {"session_id", id}}));
}

TEST_F(RecordingCommandsTest, TheMicrophoneListIsFixed) {
  const Json devices = ok("speech_get_audio_devices");
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0],
            (Json{{"id", "default"}, {"name", "Default System Microphone"}, {"is_default", true}}));
  EXPECT_EQ(devices[2]["id"], "headset_mic");
}

}  // namespace
}  // namespace tavrelo::speech::tests
