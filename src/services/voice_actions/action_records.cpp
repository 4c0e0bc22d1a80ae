#include "services/voice_actions/action_records.h"

#include <algorithm>

#include "database/analytics/analytics_recorder.h"
#include "speech/history/speech_history_store.h"
#include "speech/unix_millis.h"
#include "utils/utf8.h"

namespace tavrelo::voice_actions {

StoredAction store_action_history(std::string_view entry_type, const SpeechTranscribeResult& result,
                                  const std::optional<std::string>& target_lang, const Clock& clock) {
  speech::SpeechHistoryEntry entry;
  entry.entry_type = std::string(entry_type);
  entry.transcription_text = result.transcription;
  entry.result_text = result.final_text;
  entry.duration_ms = result.duration_ms;
  entry.word_count = static_cast<std::int64_t>(result.word_count);
  entry.wpm = result.wpm;
  entry.category = result.category;
  entry.target_lang = target_lang;
  entry.timestamp = speech::unix_millis(clock.now());
  auto id = speech::insert_speech_history(entry);
  return StoredAction{.history_id = id.ok() ? std::optional(id.value()) : std::nullopt,
                      .timestamp_ms = entry.timestamp};
}

void record_speech_event(database::AnalyticsAction action, const SpeechTranscribeResult& result,
                         std::int64_t timestamp_ms) {
  database::AnalyticsMetrics metrics;
  metrics.quantity = static_cast<std::int64_t>(result.word_count);
  metrics.character_count = static_cast<std::int64_t>(utf8::count_chars(result.final_text));
  metrics.duration_ms = std::max<std::int64_t>(result.duration_ms, 0);
  metrics.result_count = 1;
  (void)database::track_analytics_event_locked(database::AnalyticsFeature::Speech, action,
                                               database::AnalyticsOutcome::Success,
                                               "speech:" + std::to_string(timestamp_ms),
                                               database::AnalyticsSurface::Background, metrics);
}

}  // namespace tavrelo::voice_actions
