#include "speech/settings/stored_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "database/preference_store.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

using S = DictationSettings;

struct TextField {
  std::string S::*member;
};
struct OptionalTextField {
  std::optional<std::string> S::*member;
};
// On exactly for "true", or, for the learning switch, off only for "false" and "0".
struct SwitchField {
  bool S::*member;
  bool off_only_when_false = false;
};
template <typename Number>
struct NumberField {
  Number S::*member;
  std::optional<std::pair<Number, Number>> range;  // values outside are held at its ends
};

using FieldKind = std::variant<TextField, OptionalTextField, SwitchField, NumberField<float>,
                               NumberField<std::uint64_t>, NumberField<std::uint32_t>>;

struct StoredField {
  std::string_view key;
  FieldKind kind;
};

// The order in which the fields are read and written.
const std::array<StoredField, 30>& stored_fields() {
  static const std::array<StoredField, 30> kFields{{
      {"speech_shortcut_dictate", TextField{&S::shortcut_dictate}},
      {"speech_shortcut_translate", TextField{&S::shortcut_translate}},
      {"speech_shortcut_ask_anything", TextField{&S::shortcut_ask_anything}},
      {"speech_shortcut_read_aloud", TextField{&S::shortcut_read_aloud}},
      {"speech_trigger_mode", TextField{&S::trigger_mode}},
      {"speech_translation_target_lang", TextField{&S::translation_target_lang}},
      {"speech_inference_language", TextField{&S::inference_language}},
      {"speech_smart_ram_enabled", SwitchField{&S::smart_ram_enabled}},
      {"speech_idle_timeout", TextField{&S::idle_timeout}},
      {"speech_ram_threshold", NumberField<float>{&S::ram_threshold, std::nullopt}},
      {"speech_refinement_tone", TextField{&S::refinement_tone}},
      {"speech_visual_context_enabled", SwitchField{&S::visual_context_enabled}},
      {"speech_streaming_refinement", SwitchField{&S::streaming_refinement}},
      {"speech_transcription_mode", TextField{&S::transcription_mode}},
      {"speech_mic_gain_boost", NumberField<float>{&S::mic_gain_boost, std::pair{1.0f, 3.0f}}},
      {"speech_auto_gain_control", SwitchField{&S::auto_gain_control}},
      {"speech_noise_suppression", SwitchField{&S::noise_suppression}},
      {"speech_echo_cancellation", SwitchField{&S::echo_cancellation}},
      {"speech_tts_audio_feedback_enabled", SwitchField{&S::tts_audio_feedback_enabled}},
      {"speech_tts_rsvp_chunk_size",
       NumberField<std::uint64_t>{&S::tts_rsvp_chunk_size, std::pair<std::uint64_t, std::uint64_t>{1, 10}}},
      {"speech_tts_rsvp_wpm",
       NumberField<std::uint32_t>{&S::tts_rsvp_wpm, std::pair<std::uint32_t, std::uint32_t>{100, 1000}}},
      {"speech_tts_voice_id", TextField{&S::tts_voice_id}},
      {"speech_tts_language", TextField{&S::tts_language}},
      {"speech_selected_audio_device", OptionalTextField{&S::selected_audio_device}},
      {"speech_active_model_id", TextField{&S::active_model_id}},
      {"speech_retention_period", TextField{&S::retention_period}},
      {"speech_interaction_sounds_enabled", SwitchField{&S::interaction_sounds_enabled}},
      {"speech_mute_when_dictating", SwitchField{&S::mute_when_dictating}},
      {"speech_soundpack", TextField{&S::soundpack}},
      {"speech_personalization_enabled", SwitchField{&S::personalization_enabled, true}},
  }};
  return kFields;
}

// Whole text only; a leading "+" is allowed, as for any number a user may have typed.
template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
  }
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct Loader {
  S& settings;
  const std::string& stored;

  void operator()(const TextField& field) const { settings.*field.member = stored; }
  void operator()(const OptionalTextField& field) const { settings.*field.member = stored; }
  void operator()(const SwitchField& field) const {
    settings.*field.member =
        field.off_only_when_false ? stored != "false" && stored != "0" : stored == "true";
  }
  template <typename Number>
  void operator()(const NumberField<Number>& field) const {
    std::optional<Number> value = parse_number<Number>(utf8::trim_white_space(stored));
    if (!value) return;
    if (field.range) value = std::clamp(*value, field.range->first, field.range->second);
    settings.*field.member = *value;
  }
};

struct Writer {
  const S& settings;
  std::string_view key;
  const SettingsWriter& writer;

  void operator()(const TextField& field) const { (void)writer.write(key, settings.*field.member); }
  void operator()(const OptionalTextField& field) const {
    const std::optional<std::string>& value = settings.*field.member;
    (void)(value ? writer.write(key, *value) : writer.remove(key));
  }
  void operator()(const SwitchField& field) const {
    (void)writer.write(key, settings.*field.member ? "true" : "false");
  }
  void operator()(const NumberField<float>& field) const {
    (void)writer.write(key, shortest_float_text(settings.*field.member));
  }
  template <typename Number>
  void operator()(const NumberField<Number>& field) const {
    (void)writer.write(key, std::to_string(settings.*field.member));
  }
};

}  // namespace

DictationSettings load_speech_settings(const SettingsReader& read) {
  DictationSettings settings;
  for (const StoredField& field : stored_fields()) {
    const std::optional<std::string> stored = read(field.key);
    if (!stored || utf8::trim_white_space(*stored).empty()) continue;
    std::visit(Loader{settings, *stored}, field.kind);
  }
  return settings;
}

DictationSettings load_speech_settings() {
  return load_speech_settings(database::preference_or_none);
}

void write_speech_settings(const DictationSettings& settings, const SettingsWriter& writer) {
  for (const StoredField& field : stored_fields())
    std::visit(Writer{settings, field.key, writer}, field.kind);
}

void write_speech_settings(const DictationSettings& settings) {
  write_speech_settings(settings, {[](std::string_view key, std::string_view value) {
                                     return database::write_preference(key, value);
                                   },
                                   [](std::string_view key) { return database::delete_preference(key); }});
}

std::string shortest_float_text(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The shortest digits that read back to the value, then written out without an exponent.
  std::array<char, 64> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  if (error != std::errc()) return std::to_string(value);
  const std::string_view scientific(text.data(), static_cast<std::size_t>(end - text.data()));
  const std::size_t marker = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, marker);
  const int exponent = std::stoi(std::string(scientific.substr(marker + 1)));
  std::string sign;
  if (mantissa.starts_with('-')) {
    sign = "-";
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits.push_back(c);
  const int point = 1 + exponent;  // digits before the decimal point
  if (point <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  if (static_cast<std::size_t>(point) >= digits.size())
    return sign + digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  return sign + digits.substr(0, static_cast<std::size_t>(point)) + "." +
         digits.substr(static_cast<std::size_t>(point));
}

}  // namespace tavrelo::speech
