#include "speech/settings/stored_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "commands/router/args.h"
#include "speech/settings/dictation_settings.h"
#include "utils/json_reader.h"

namespace tavrelo::speech {
namespace {

DictationSettings load_from(const std::map<std::string, std::string, std::less<>>& stored) {
  return load_speech_settings([&stored](std::string_view key) -> std::optional<std::string> {
    const auto found = stored.find(key);
    if (found == stored.end()) return std::nullopt;
    return found->second;
  });
}

TEST(LoadSpeechSettings, NothingStoredGivesTheLoadDefaults) {
  const DictationSettings loaded = load_from({});
  EXPECT_EQ(loaded, DictationSettings{});
  EXPECT_EQ(
      to_json(loaded).dump(),
      R"({"selected_audio_device":null,"active_model_id":"whisper-tiny-gguf","retention_period":"24_hours",)"
      R"("interaction_sounds_enabled":true,"mute_when_dictating":true,"trigger_mode":"hybrid",)"
      R"("soundpack":"modern_chime","inference_language":"auto","translation_target_lang":"id",)"
      R"("shortcut_dictate":"CommandOrControl+Alt+D","shortcut_translate":"CommandOrControl+Alt+T",)"
      R"("shortcut_ask_anything":"CommandOrControl+Alt+A","shortcut_read_aloud":"CommandOrControl+Alt+R",)"
      R"("personalization_enabled":true,"smart_ram_enabled":true,"idle_timeout":"1m","ram_threshold":80.0,)"
      R"("refinement_tone":"neutral","visual_context_enabled":true,"streaming_refinement":true,)"
      R"("transcription_mode":"smart","mic_gain_boost":1.0,"auto_gain_control":true,"noise_suppression":true,)"
      R"("echo_cancellation":true,"tts_audio_feedback_enabled":false,"tts_rsvp_chunk_size":1,)"
      R"("tts_rsvp_wpm":250,"tts_voice_id":"auto","tts_language":"auto"})");
}

// One stored value and what one field then reads, by the type rules.
struct RuleCase {
  std::string key;
  std::string stored;
  std::function<Json(const DictationSettings&)> field;
  Json expected;
};

TEST(LoadSpeechSettings, EachTypeRule) {
  const auto text = [](std::string DictationSettings::*member) {
    return [member](const DictationSettings& s) { return Json(s.*member); };
  };
  const auto flag = [](bool DictationSettings::*member) {
    return [member](const DictationSettings& s) { return Json(s.*member); };
  };
  const auto chunk = [](const DictationSettings& s) { return Json(s.tts_rsvp_chunk_size); };
  const auto wpm = [](const DictationSettings& s) { return Json(s.tts_rsvp_wpm); };
  const auto threshold = [](const DictationSettings& s) { return Json(s.ram_threshold); };
  const auto gain = [](const DictationSettings& s) { return Json(s.mic_gain_boost); };
  const std::vector<RuleCase> cases = {
      // Texts as stored; a blank one keeps the default.
      {"speech_trigger_mode", " toggle ", text(&DictationSettings::trigger_mode), " toggle "},
      {"speech_trigger_mode", "   ", text(&DictationSettings::trigger_mode), "hybrid"},
      {"speech_shortcut_dictate", "", text(&DictationSettings::shortcut_dictate), "CommandOrControl+Alt+D"},
      // Switches: exactly "true", untrimmed; a blank one keeps the default.
      {"speech_smart_ram_enabled", "TRUE", flag(&DictationSettings::smart_ram_enabled), false},
      {"speech_smart_ram_enabled", "yes", flag(&DictationSettings::smart_ram_enabled), false},
      {"speech_smart_ram_enabled", " true", flag(&DictationSettings::smart_ram_enabled), false},
      {"speech_smart_ram_enabled", "   ", flag(&DictationSettings::smart_ram_enabled), true},
      {"speech_tts_audio_feedback_enabled", "true", flag(&DictationSettings::tts_audio_feedback_enabled),
       true},
      // The learning switch is off only for "false" and "0".
      {"speech_personalization_enabled", "FALSE", flag(&DictationSettings::personalization_enabled), true},
      {"speech_personalization_enabled", "0", flag(&DictationSettings::personalization_enabled), false},
      {"speech_personalization_enabled", "false", flag(&DictationSettings::personalization_enabled), false},
      // Numbers are read trimmed and held to their ranges.
      {"speech_tts_rsvp_chunk_size", "0", chunk, 1},
      {"speech_tts_rsvp_chunk_size", "25", chunk, 10},
      {"speech_tts_rsvp_chunk_size", " 4 ", chunk, 4},
      {"speech_tts_rsvp_chunk_size", "-3", chunk, 1},
      {"speech_tts_rsvp_chunk_size", "abc", chunk, 1},
      {"speech_tts_rsvp_chunk_size", "99999999999999999999999", chunk, 1},
      {"speech_tts_rsvp_wpm", "50", wpm, 100},
      {"speech_tts_rsvp_wpm", "5000", wpm, 1000},
      {"speech_tts_rsvp_wpm", "+300", wpm, 300},
      {"speech_tts_rsvp_wpm", "4294967296", wpm, 250},
      {"speech_ram_threshold", "150", threshold, 150.0},
      {"speech_ram_threshold", "62.5", threshold, 62.5},
      {"speech_ram_threshold", "high", threshold, 80.0},
      {"speech_mic_gain_boost", "0.2", gain, 1.0},
      {"speech_mic_gain_boost", "7", gain, 3.0},
      {"speech_mic_gain_boost", "1.5", gain, 1.5},
      // The fields the settings page's save used to keep in memory only.
      {"speech_retention_period", "1_week", text(&DictationSettings::retention_period), "1_week"},
      {"speech_soundpack", "soft_pop", text(&DictationSettings::soundpack), "soft_pop"},
      {"speech_interaction_sounds_enabled", "false", flag(&DictationSettings::interaction_sounds_enabled),
       false},
      {"speech_selected_audio_device", "headset_mic",
       [](const DictationSettings& s) { return Json(s.selected_audio_device.value_or("none")); },
       "headset_mic"},
  };
  for (const RuleCase& c : cases)
    EXPECT_EQ(c.field(load_from({{c.key, c.stored}})), c.expected) << c.key << " = '" << c.stored << "'";
}

TEST(WriteSpeechSettings, TheSettingsPageKeysInOrderThenTheFormerlyUnstoredOnes) {
  DictationSettings settings;
  settings.ram_threshold = 80.0f;
  settings.mic_gain_boost = 1.25f;
  settings.tts_rsvp_wpm = 300;
  settings.echo_cancellation = false;
  settings.trigger_mode = " toggle ";
  settings.retention_period = "1_week";
  std::vector<std::pair<std::string, std::string>> written;
  std::vector<std::string> removed;
  write_speech_settings(settings, {[&](std::string_view key, std::string_view value) -> Status {
                                     written.emplace_back(key, value);
                                     // A failed write does not stop the rest.
                                     if (key == "speech_trigger_mode")
                                       return Error("Database not initialized");
                                     return {};
                                   },
                                   [&](std::string_view key) -> Status {
                                     removed.emplace_back(key);
                                     return {};
                                   }});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"speech_shortcut_dictate", "CommandOrControl+Alt+D"},
      {"speech_shortcut_translate", "CommandOrControl+Alt+T"},
      {"speech_shortcut_ask_anything", "CommandOrControl+Alt+A"},
      {"speech_shortcut_read_aloud", "CommandOrControl+Alt+R"},
      {"speech_trigger_mode", " toggle "},
      {"speech_translation_target_lang", "id"},
      {"speech_inference_language", "auto"},
      {"speech_smart_ram_enabled", "true"},
      {"speech_idle_timeout", "1m"},
      {"speech_ram_threshold", "80"},
      {"speech_refinement_tone", "neutral"},
      {"speech_visual_context_enabled", "true"},
      {"speech_streaming_refinement", "true"},
      {"speech_transcription_mode", "smart"},
      {"speech_mic_gain_boost", "1.25"},
      {"speech_auto_gain_control", "true"},
      {"speech_noise_suppression", "true"},
      {"speech_echo_cancellation", "false"},
      {"speech_tts_audio_feedback_enabled", "false"},
      {"speech_tts_rsvp_chunk_size", "1"},
      {"speech_tts_rsvp_wpm", "300"},
      {"speech_tts_voice_id", "auto"},
      {"speech_tts_language", "auto"},
      {"speech_active_model_id", "whisper-tiny-gguf"},
      {"speech_retention_period", "1_week"},
      {"speech_interaction_sounds_enabled", "true"},
      {"speech_mute_when_dictating", "true"},
      {"speech_soundpack", "modern_chime"},
      {"speech_personalization_enabled", "true"},
  };
  EXPECT_EQ(written, expected);
  EXPECT_EQ(removed, std::vector<std::string>{"speech_selected_audio_device"}) << "no microphone chosen";
}

TEST(WriteSpeechSettings, WhatIsWrittenLoadsBackTheSame) {
  DictationSettings settings;
  settings.selected_audio_device = "mic_builtin";
  settings.active_model_id = "web-speech-api";
  settings.ram_threshold = 0.7f;
  settings.mic_gain_boost = 2.9f;
  settings.tts_rsvp_chunk_size = 7;
  settings.personalization_enabled = false;
  settings.soundpack = "silent";
  std::map<std::string, std::string, std::less<>> stored;
  write_speech_settings(settings, {[&](std::string_view key, std::string_view value) -> Status {
                                     stored.insert_or_assign(std::string(key), std::string(value));
                                     return {};
                                   },
                                   [&](std::string_view key) -> Status {
                                     stored.erase(std::string(key));
                                     return {};
                                   }});
  EXPECT_EQ(stored.at("speech_ram_threshold"), "0.7");
  EXPECT_EQ(load_from(stored), settings);
}

TEST(ShortestFloatText, NoFractionForWholeNumbersAndNoExponent) {
  const std::pair<float, std::string> cases[] = {
      {80.0f, "80"},
      {1.5f, "1.5"},
      {1.25f, "1.25"},
      {0.1f, "0.1"},
      {1e20f, "100000000000000000000"},
      {-2.5f, "-2.5"},
      {0.0001f, "0.0001"},
      {0.0f, "0"},
      {123456.7f, "123456.7"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(shortest_float_text(value), text) << text;
}

// The record as the settings page sends it, read by the command router.
Result<DictationSettings> decoded(const std::string& settings_text) {
  const std::string text = R"({"settings": )" + settings_text + "}";
  const commands::Args args("speech_update_settings", json::parse_keeping_repeated_keys(text).value());
  return args.required<DictationSettings>("settings");
}

constexpr std::string_view kRequiredOnly =
    R"("retention_period": "1_week", "interaction_sounds_enabled": false, "mute_when_dictating": true,
       "trigger_mode": "toggle", "soundpack": "soft_pop", "inference_language": "en",
       "translation_target_lang": "en", "shortcut_dictate": "Ctrl+Alt+V", "shortcut_translate": "Ctrl+Alt+T",
       "shortcut_ask_anything": "Ctrl+Alt+A", "personalization_enabled": false)";

TEST(DictationSettingsJson, MissingKeysTakeThePageDefaultsAndRequiredOnesAreNamed) {
  const Result<DictationSettings> settings =
      decoded("{" + std::string(kRequiredOnly) + R"(, "unknown_key": 5})");
  ASSERT_TRUE(settings.ok()) << settings.error_text();
  EXPECT_EQ(settings->active_model_id, "web-speech-api");
  EXPECT_EQ(settings->selected_audio_device, std::nullopt);
  EXPECT_EQ(settings->shortcut_read_aloud, "CommandOrControl+Alt+R");
  EXPECT_EQ(settings->tts_rsvp_wpm, 250u);
  EXPECT_EQ(settings->trigger_mode, "toggle");
  EXPECT_FALSE(settings->personalization_enabled);

  const std::pair<std::string, std::string> failures[] = {
      {R"({"trigger_mode": "hybrid"})", "missing field `retention_period`"},
      {"{" + std::string(kRequiredOnly) + R"(, "trigger_mode": "hybrid"})", "duplicate field `trigger_mode`"},
      {"{" + std::string(kRequiredOnly) + R"(, "tts_rsvp_wpm": 4294967296})",
       "invalid value: integer `4294967296`, expected u32"},
      {"{" + std::string(kRequiredOnly) + R"(, "tts_rsvp_chunk_size": -1})",
       "invalid value: integer `-1`, expected u64"},
      {"{" + std::string(kRequiredOnly) + R"(, "tts_rsvp_chunk_size": 1.5})",
       "invalid type: floating point `1.5`, expected u64"},
      {"{" + std::string(kRequiredOnly) + R"(, "ram_threshold": "80"})",
       "invalid type: string \"80\", expected f32"},
  };
  for (const auto& [text, reason] : failures) {
    const Result<DictationSettings> failed = decoded(text);
    ASSERT_FALSE(failed.ok()) << text;
    EXPECT_EQ(failed.error_text(), "invalid args `settings` for command `speech_update_settings`: " + reason);
  }
}

}  // namespace
}  // namespace tavrelo::speech
