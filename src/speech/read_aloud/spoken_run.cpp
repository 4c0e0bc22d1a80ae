#include "speech/read_aloud/spoken_run.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/analytics/analytics_recorder.h"
#include "database/shared_connection.h"
#include "speech/history/speech_history_store.h"
#include "speech/read_aloud/tone_voice.h"
#include "speech/read_aloud/tts_playback.h"
#include "speech/speech_log.h"
#include "speech/unix_millis.h"
#include "utils/log.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kInsertRun =
    "INSERT INTO tts_history (entry_type, text_content, word_count, duration_ms, wpm, voice_id, language, "
    "timestamp) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

struct SpokenRun {
  std::string_view text;
  std::string entry_type;
  std::int64_t word_count = 0;
  std::int64_t wpm = 0;
  std::int64_t timestamp = 0;
  const TtsSynthesizeResult* result = nullptr;
  const TtsOptions* options = nullptr;
};

std::int64_t saturated_int64(std::uint64_t value) {
  return static_cast<std::int64_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max()));
}

Status insert_run(database::Connection& connection, const SpokenRun& run) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(kInsertRun));
  TAVRELO_TRY(statement.bind_text(1, run.entry_type));
  TAVRELO_TRY(statement.bind_text(2, run.text));
  TAVRELO_TRY(statement.bind_int64(3, run.word_count));
  TAVRELO_TRY(statement.bind_int64(4, saturated_int64(run.result->duration_ms)));
  TAVRELO_TRY(statement.bind_int64(5, run.wpm));
  TAVRELO_TRY(statement.bind_text(6, run.result->voice_id));
  TAVRELO_TRY(statement.bind_text(7, run.options->language));
  TAVRELO_TRY(statement.bind_int64(8, run.timestamp));
  return statement.run();
}

void track_run(database::Connection& connection, const SpokenRun& run) {
  const Clock::WallTime when{std::chrono::milliseconds(run.timestamp)};
  database::AnalyticsMetrics metrics;
  metrics.quantity = run.word_count;
  metrics.character_count = static_cast<std::int64_t>(utf8::count_chars(run.text));
  metrics.duration_ms = saturated_int64(run.result->duration_ms);
  metrics.result_count = 1;
  (void)database::track_analytics_event(
      connection, format_rfc3339(when), database::AnalyticsFeature::Speech,
      database::AnalyticsAction::SpeechDictated, database::AnalyticsOutcome::Success,
      "speech:tts_" + std::to_string(run.timestamp), database::AnalyticsSurface::Background, metrics);
}

void record_run(const SpokenRun& run) {
  // Without an open database the run is not kept here, only in the speech history's own attempt.
  (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    if (Status inserted = insert_run(connection, run); !inserted.ok()) {
      log::error(kSpeechLogTarget, "Failed to insert TTS history record: " + inserted.error_text());
      return {};
    }
    track_run(connection, run);
    return {};
  });

  SpeechHistoryEntry entry;
  entry.entry_type = "tts";
  entry.transcription_text = std::string(run.text);
  entry.result_text = std::string(run.text);
  entry.duration_ms = saturated_int64(run.result->duration_ms);
  entry.word_count = run.word_count;
  entry.wpm = static_cast<double>(run.wpm);
  entry.category = std::string(tts_category(run.entry_type));
  entry.target_lang = run.options->language;
  entry.timestamp = run.timestamp;
  entry.edit_rate = 0.0;
  entry.user_corrected = false;
  entry.edits_count = 0;
  (void)insert_speech_history(entry);  // logs its own failure
}

}  // namespace

std::string tts_entry_type(const std::optional<std::string>& source) {
  if (source && !utf8::trim_white_space(*source).empty()) return *source;
  return "speak";
}

std::string_view tts_category(std::string_view entry_type) {
  if (entry_type == "read_aloud") return "Read Aloud";
  if (entry_type == "voice_preview") return "Voice Preview";
  if (entry_type == "playground") return "Playground";
  if (entry_type == "ask_anything") return "AI Answers";
  return "Text-to-Speech";
}

std::int64_t tts_nominal_wpm(float speed) {
  const double wpm = std::round(200.0 * static_cast<double>(speed));
  if (std::isnan(wpm)) return 0;
  if (wpm >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (wpm <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(wpm);
}

Status speak_text(std::string_view text, const TtsOptions& options) {
  stop_current_playback();
  // The WAV bytes go to playback as they are: the base64 text is only the pages' form of them.
  const ToneSpeech speech = synthesize_tone_wav(text, options);
  SpokenRun run;
  run.text = text;
  run.entry_type = tts_entry_type(options.source);
  run.word_count = saturated_int64(std::max<std::uint64_t>(count_spoken_words(text), 1));
  run.wpm = tts_nominal_wpm(options.speed);
  run.timestamp = now_unix_millis();
  run.result = &speech.result;
  run.options = &options;
  record_run(run);

  return start_tts_playback(speech.wav, options.speed);
}

}  // namespace tavrelo::speech
