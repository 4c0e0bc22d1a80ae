#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "database/preference_store.h"
#include "snippets/snippet_hooks.h"
#include "speech/settings/feedback_cue_state.h"
#include "speech/settings/settings_cache.h"
#include "speech/speech_commands_fixture.h"
#include "utils/json_value_text.h"

namespace tavrelo::speech::tests {
namespace {

constexpr std::string_view kRecord =
    R"({"settings": {"selected_audio_device": "headset_mic", "retention_period": "1_week",
        "interaction_sounds_enabled": false, "mute_when_dictating": false, "trigger_mode": "push_to_talk",
        "soundpack": "soft_pop", "inference_language": "en", "translation_target_lang": "en",
        "shortcut_dictate": "Ctrl+Alt+V", "shortcut_translate": "Ctrl+Alt+T", "shortcut_ask_anything": "Ctrl+Alt+A",
        "personalization_enabled": false, "ram_threshold": 72.5, "mic_gain_boost": 1.5, "tts_rsvp_wpm": 300}})";

class SpeechSettingsCommandsTest : public SpeechCommandsTest {
 protected:
  SpeechSettingsCommandsTest() {
    services::SnippetHooks hooks;
    hooks.reregister_global_shortcuts = [this] { ++reregistrations_; };
    services::set_snippet_hooks(std::move(hooks));
  }
  ~SpeechSettingsCommandsTest() override {
    services::set_snippet_hooks({});
    set_feedback_soundpack("");
    set_feedback_muted(false);
  }

  std::optional<std::string> stored(std::string_view key) { return database::preference_or_none(key); }

  std::atomic<int> reregistrations_{0};
};

TEST_F(SpeechSettingsCommandsTest, ReadsThePreferencesAnewWhileNothingIsCached) {
  EXPECT_EQ(ok("speech_get_settings")["trigger_mode"], "hybrid");
  ASSERT_TRUE(database::write_preference("speech_trigger_mode", "toggle").ok());
  ASSERT_TRUE(database::write_preference("speech_mic_gain_boost", "1.1").ok());
  const Json settings = ok("speech_get_settings");
  EXPECT_EQ(settings["trigger_mode"], "toggle");
  EXPECT_EQ(settings["mic_gain_boost"].dump(), "1.1") << "the float's own shortest form";
  EXPECT_EQ(settings["selected_audio_device"], nullptr);
  EXPECT_EQ(settings.size(), 30u);
}

TEST_F(SpeechSettingsCommandsTest, ASaveStoresEveryFieldCachesTheRecordAndRegistersTheShortcutsAgain) {
  ASSERT_EQ(call_written("speech_update_settings", std::string(kRecord)).value(), nullptr);
  EXPECT_EQ(reregistrations_.load(), 1);
  EXPECT_EQ(stored("speech_shortcut_dictate"), "Ctrl+Alt+V");
  EXPECT_EQ(stored("speech_ram_threshold"), "72.5");
  EXPECT_EQ(stored("speech_mic_gain_boost"), "1.5");
  EXPECT_EQ(stored("speech_tts_rsvp_wpm"), "300");
  EXPECT_EQ(stored("speech_echo_cancellation"), "true");
  EXPECT_EQ(stored("speech_retention_period"), "1_week");
  EXPECT_EQ(stored("speech_selected_audio_device"), "headset_mic");
  EXPECT_EQ(stored("speech_personalization_enabled"), "false");
  EXPECT_EQ(feedback_soundpack(), "soft_pop");
  EXPECT_TRUE(feedback_muted());

  const Json cached = ok("speech_get_settings");
  EXPECT_EQ(cached["active_model_id"], "web-speech-api") << "the page's default, until a restart";
  EXPECT_EQ(cached["shortcut_read_aloud"], "CommandOrControl+Alt+R");

  // A restart: the cache starts empty and every field comes back from the preferences.
  forget_speech_settings_for_testing();
  const DictationSettings restarted = get_speech_settings();
  EXPECT_EQ(restarted.retention_period, "1_week");
  EXPECT_EQ(restarted.trigger_mode, "push_to_talk");
  EXPECT_EQ(restarted.soundpack, "soft_pop");
  EXPECT_FALSE(restarted.interaction_sounds_enabled);
  EXPECT_FALSE(restarted.personalization_enabled);
  EXPECT_EQ(restarted.selected_audio_device, "headset_mic");
  EXPECT_EQ(restarted.active_model_id, "web-speech-api");
  EXPECT_EQ(restarted.ram_threshold, 72.5f);
}

TEST_F(SpeechSettingsCommandsTest, ARecordThatDoesNotDecodeSavesNothing) {
  const std::string missing = R"({"settings": {"trigger_mode": "toggle"}})";
  const std::string repeated =
      std::string(kRecord).insert(kRecord.size() - 2, R"(, "trigger_mode": "toggle")");
  std::string overflowing(kRecord);
  overflowing.replace(overflowing.find("72.5"), 4, "1e300");
  const std::string too_large =
      "invalid value: floating point `" + json::float_text(1e300) + "`, expected f32";
  for (const auto& [text, reason] : {std::pair{missing, std::string("missing field `retention_period`")},
                                     std::pair{repeated, std::string("duplicate field `trigger_mode`")},
                                     std::pair{overflowing, too_large}}) {
    const Result<Json> refused = call_written("speech_update_settings", text);
    ASSERT_FALSE(refused.ok()) << text;
    EXPECT_EQ(refused.error_text(),
              "invalid args `settings` for command `speech_update_settings`: " + reason);
  }
  EXPECT_EQ(column("SELECT COUNT(*) FROM preferences WHERE key LIKE 'speech%'"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(reregistrations_.load(), 0);
  EXPECT_EQ(ok("speech_get_settings")["trigger_mode"], "hybrid");
}

TEST_F(SpeechSettingsCommandsTest, TheLearningSwitchKeepsTheRestOfTheRecord) {
  ASSERT_TRUE(database::write_preference("speech_trigger_mode", "toggle").ok());
  EXPECT_EQ(ok("speech_set_personalization_enabled", {{"enabled", false}}), nullptr);
  EXPECT_EQ(stored("speech_personalization_enabled"), "false");
  EXPECT_EQ(ok("speech_get_personalization_report")["is_enabled"], false);
  const DictationSettings settings = get_speech_settings();
  EXPECT_FALSE(settings.personalization_enabled);
  EXPECT_EQ(settings.trigger_mode, "toggle");
  EXPECT_EQ(reregistrations_.load(), 0);
  EXPECT_FALSE(call("speech_set_personalization_enabled", {{"enabled", "no"}}).ok());
}

}  // namespace
}  // namespace tavrelo::speech::tests
