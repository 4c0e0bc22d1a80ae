#include "speech/read_aloud/read_aloud_trigger.h"

#include <algorithm>

#include "database/preference_store.h"
#include "speech/read_aloud/tone_voice.h"
#include "speech/read_aloud/tts_status.h"
#include "speech/settings/active_tts_language.h"
#include "speech/settings/settings_cache.h"
#include "speech/speech_log.h"
#include "utils/json_writer.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

bool chosen(std::string_view value) {
  return !value.empty() && value != "auto";
}

std::string text_to_read(const ReadAloudHost& host, std::optional<std::string> text) {
  if (text) return std::move(*text);
  if (host.read_clipboard_text) {
    Result<std::string> clipboard = host.read_clipboard_text();
    if (clipboard.ok() && !utf8::trim_white_space(clipboard.value()).empty())
      return std::move(clipboard).value();
  }
  return std::string(kNothingHighlightedInstruction);
}

std::string reader_language(const DictationSettings& settings) {
  if (chosen(settings.tts_language)) return settings.tts_language;
  if (chosen(settings.inference_language)) return settings.inference_language;
  return get_active_tts_language();
}

std::string reader_voice(const DictationSettings& settings) {
  if (chosen(settings.tts_voice_id)) return settings.tts_voice_id;
  return database::preference_or_none(kActiveVoiceKey).value_or("auto");
}

}  // namespace

Result<ReadAloudPayload> plan_read_aloud(const ReadAloudHost& host, std::optional<std::string> text) {
  const DictationSettings settings = get_speech_settings();
  ReadAloudPayload payload;
  payload.text = std::string(utf8::trim_white_space(text_to_read(host, std::move(text))));
  if (payload.text.empty()) return Error(std::string(kNoTextToReadAloud));
  payload.word_count = count_spoken_words(payload.text);
  payload.language = reader_language(settings);
  payload.voice_id = reader_voice(settings);
  payload.chunk_size = std::max<std::uint64_t>(settings.tts_rsvp_chunk_size, 1);
  payload.wpm = std::clamp(settings.tts_rsvp_wpm, kMinReaderWpm, kMaxReaderWpm);
  return payload;
}

Status trigger_read_aloud(const ReadAloudHost& host, std::optional<std::string> text) {
  TAVRELO_ASSIGN_OR_RETURN(const ReadAloudPayload payload, plan_read_aloud(host, std::move(text)));
  log::info(kSpeechLogTarget, "Triggering Live Read Aloud RSVP: " + std::to_string(payload.word_count) +
                                  " words, chunk size " + std::to_string(payload.chunk_size) + ", " +
                                  std::to_string(payload.wpm) + " WPM, language '" + payload.language +
                                  "', voice '" + payload.voice_id + "'");
  if (host.open_reader) host.open_reader();
  if (host.emit_all) host.emit_all(kReadAloudStartEvent, json::write_value(payload));
  return {};
}

}  // namespace tavrelo::speech
