#include "speech/read_aloud/tts_status.h"

#include <gtest/gtest.h>

#include <fstream>

#include "database/preference_store.h"
#include "desktop/files/desktop_files.h"
#include "speech/read_aloud/tts_playback.h"
#include "speech/read_aloud/wav_pcm16.h"
#include "speech/settings/active_tts_language.h"
#include "speech/speech_commands_fixture.h"
#include "support/sim_platform.h"

namespace tavrelo::speech::tests {
namespace {

// Status and setters on a started storage, with empty caches before and after, voices in the
// simulated desktop's application data folder and playback on its output.
class TtsStatusTest : public SpeechCommandsTest {
 protected:
  TtsStatusTest() {
    forget_active_tts_model_for_testing();
    forget_active_tts_language_for_testing();
    files::set_desktop_files({std::shared_ptr<platform::Opener>(desktop_, &desktop_->opener()),
                              std::shared_ptr<platform::KnownFolders>(desktop_, &desktop_->known_folders())});
  }
  ~TtsStatusTest() override {
    files::set_desktop_files({});
    forget_active_tts_model_for_testing();
    forget_active_tts_language_for_testing();
  }

  Json status() { return ok("speech_get_tts_status"); }

  testing::TempDir desktop_folder_;
  std::shared_ptr<platform::Platform> desktop_ = testing::make_sim_platform(desktop_folder_, clock_);
  InstalledTtsPlayback playback_{std::shared_ptr<platform::AudioOut>(desktop_, &desktop_->audio()), clock_};
};

TEST_F(TtsStatusTest, DefaultsAndFixedValues) {
  EXPECT_EQ(
      status().dump(),
      R"({"engine_installed":true,"engine_version":"native-1.0.0","active_model_id":"native-speech-synthesis",)"
      R"("model_ready":true,"active_voice_id":"system-default","is_playing":false,)"
      R"("hardware_acceleration":"Native DirectSound / Windows Speech","memory_usage_mb":0.0,)"
      R"("active_language":"id"})");
}

TEST_F(TtsStatusTest, SettersTrimStoreAndRefuseBlanks) {
  EXPECT_EQ(ok("speech_set_active_tts_model", {{"modelId", "  m1 \t"}}), nullptr);
  EXPECT_EQ(database::preference_or_none(kActiveTtsModelKey), "m1");
  EXPECT_EQ(status()["active_model_id"], "m1");
  (void)database::write_preference(kActiveTtsModelKey, "stored-model");
  EXPECT_EQ(status()["active_model_id"], "m1") << "the cache goes first";

  EXPECT_EQ(ok("speech_set_active_tts_language", {{"language", " en "}}), nullptr);
  EXPECT_EQ(database::preference_or_none(kActiveTtsLanguageKey), "en");
  EXPECT_EQ(status()["active_language"], "en");

  const std::pair<const char*, Json> refused[] = {
      {"speech_set_active_tts_language", {{"language", "   "}}},
      {"speech_set_active_tts_model", {{"modelId", ""}}},
  };
  EXPECT_EQ(call(refused[0].first, refused[0].second).error_text(), "Language code cannot be empty");
  EXPECT_EQ(call(refused[1].first, refused[1].second).error_text(), "Model ID cannot be empty");
  EXPECT_EQ(status()["active_language"], "en");
  EXPECT_EQ(status()["active_model_id"], "m1");
  EXPECT_FALSE(call("speech_set_active_tts_model").ok()) << "modelId is required";
}

TEST_F(TtsStatusTest, StoredValuesAreReadWithoutFillingTheCaches) {
  (void)database::write_preference(kActiveTtsModelKey, "stored-model");
  (void)database::write_preference(kActiveTtsLanguageKey, "de");
  EXPECT_EQ(status()["active_model_id"], "stored-model");
  EXPECT_EQ(status()["active_language"], "de");
  (void)database::write_preference(kActiveTtsModelKey, "newer-model");
  EXPECT_EQ(status()["active_model_id"], "newer-model");
}

TEST_F(TtsStatusTest, TheActiveVoiceMustBeAListedVoice) {
  (void)database::write_preference(kActiveVoiceKey, "system-narrator");
  EXPECT_EQ(status()["active_voice_id"], "system-narrator");
  (void)database::write_preference(kActiveVoiceKey, "System-Narrator");
  EXPECT_EQ(status()["active_voice_id"], "system-default");

  const testing::TempDir sounds;
  const std::int16_t samples[] = {0, 100, -100, 0};
  const std::vector<std::uint8_t> wav = write_pcm16_wav(samples, 16'000);
  std::ofstream(sounds / "ref.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  const Json clone = ok(
      "speech_clone_voice_profile",
      {{"name", "n"}, {"gender", "g"}, {"description", "d"}, {"audioPath", (sounds / "ref.wav").string()}});
  (void)database::write_preference(kActiveVoiceKey, clone["id"].get<std::string>());
  EXPECT_EQ(status()["active_voice_id"], clone["id"]);
}

TEST_F(TtsStatusTest, PlayingFollowsTheNativePlayback) {
  ASSERT_EQ(ok("speech_speak_text", {{"text", "hi"}}), nullptr);
  EXPECT_EQ(status()["is_playing"], true);
  ASSERT_EQ(ok("speech_pause_playback"), nullptr);
  EXPECT_EQ(status()["is_playing"], true);
  ASSERT_EQ(ok("speech_stop_playback"), nullptr);
  EXPECT_EQ(status()["is_playing"], false);
}

}  // namespace
}  // namespace tavrelo::speech::tests
