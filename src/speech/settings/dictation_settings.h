#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "utils/json.h"
#include "utils/json_record.h"

// The one record of every speech setting: shortcuts and trigger mode, languages, refinement,
// feedback sounds, memory of the speech models, microphone processing and read-aloud.
namespace tavrelo::speech {

// The member initialisers are the defaults of a setting that is not stored.
struct DictationSettings {
  std::optional<std::string> selected_audio_device;  // none: the system's default microphone
  std::string active_model_id = "whisper-tiny-gguf";
  std::string retention_period = "24_hours";
  bool interaction_sounds_enabled = true;
  bool mute_when_dictating = true;
  std::string trigger_mode = "hybrid";
  std::string soundpack = "modern_chime";
  std::string inference_language = "auto";
  std::string translation_target_lang = "id";
  std::string shortcut_dictate = "CommandOrControl+Alt+D";
  std::string shortcut_translate = "CommandOrControl+Alt+T";
  std::string shortcut_ask_anything = "CommandOrControl+Alt+A";
  std::string shortcut_read_aloud = "CommandOrControl+Alt+R";
  bool personalization_enabled = true;
  bool smart_ram_enabled = true;
  std::string idle_timeout = "1m";
  float ram_threshold = 80.0f;  // percent of physical memory used
  std::string refinement_tone = "neutral";
  bool visual_context_enabled = true;
  bool streaming_refinement = true;
  std::string transcription_mode = "smart";
  float mic_gain_boost = 1.0f;
  bool auto_gain_control = true;
  bool noise_suppression = true;
  bool echo_cancellation = true;
  bool tts_audio_feedback_enabled = false;
  std::uint64_t tts_rsvp_chunk_size = 1;
  std::uint32_t tts_rsvp_wpm = 250;
  std::string tts_voice_id = "auto";
  std::string tts_language = "auto";

  bool operator==(const DictationSettings&) const = default;
};

// The 30 keys in declaration order; the two floats in their shortest decimal form.
Json to_json(const DictationSettings& settings);

}  // namespace tavrelo::speech

namespace tavrelo::json {

// As the pages send it: keys marked `field` are required; the others take these values when
// missing (a missing `active_model_id` is the page's own recogniser).
template <>
struct RecordTraits<speech::DictationSettings> {
  using R = speech::DictationSettings;
  static constexpr std::string_view name = "DictationSettings";
  static auto fields() {
    return std::make_tuple(
        field("selected_audio_device", &R::selected_audio_device),
        defaulted_field("active_model_id", &R::active_model_id, "web-speech-api"),
        field("retention_period", &R::retention_period),
        field("interaction_sounds_enabled", &R::interaction_sounds_enabled),
        field("mute_when_dictating", &R::mute_when_dictating), field("trigger_mode", &R::trigger_mode),
        field("soundpack", &R::soundpack), field("inference_language", &R::inference_language),
        field("translation_target_lang", &R::translation_target_lang),
        field("shortcut_dictate", &R::shortcut_dictate), field("shortcut_translate", &R::shortcut_translate),
        field("shortcut_ask_anything", &R::shortcut_ask_anything),
        defaulted_field("shortcut_read_aloud", &R::shortcut_read_aloud, "CommandOrControl+Alt+R"),
        field("personalization_enabled", &R::personalization_enabled),
        defaulted_field("smart_ram_enabled", &R::smart_ram_enabled, true),
        defaulted_field("idle_timeout", &R::idle_timeout, "1m"),
        defaulted_field("ram_threshold", &R::ram_threshold, 80.0f),
        defaulted_field("refinement_tone", &R::refinement_tone, "neutral"),
        defaulted_field("visual_context_enabled", &R::visual_context_enabled, true),
        defaulted_field("streaming_refinement", &R::streaming_refinement, true),
        defaulted_field("transcription_mode", &R::transcription_mode, "smart"),
        defaulted_field("mic_gain_boost", &R::mic_gain_boost, 1.0f),
        defaulted_field("auto_gain_control", &R::auto_gain_control, true),
        defaulted_field("noise_suppression", &R::noise_suppression, true),
        defaulted_field("echo_cancellation", &R::echo_cancellation, true),
        defaulted_field("tts_audio_feedback_enabled", &R::tts_audio_feedback_enabled, false),
        defaulted_field("tts_rsvp_chunk_size", &R::tts_rsvp_chunk_size, std::uint64_t{1}),
        defaulted_field("tts_rsvp_wpm", &R::tts_rsvp_wpm, std::uint32_t{250}),
        defaulted_field("tts_voice_id", &R::tts_voice_id, "auto"),
        defaulted_field("tts_language", &R::tts_language, "auto"));
  }
};

}  // namespace tavrelo::json
