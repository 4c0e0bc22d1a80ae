#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/analytics/analytics_event.h"
#include "services/voice_actions/action_figures.h"
#include "utils/clock.h"

// What a finished voice action leaves behind: its speech history row and, for dictation and
// translation, its analytics event.
namespace tavrelo::voice_actions {

struct StoredAction {
  std::optional<std::int64_t> history_id;  // none when the row could not be written
  std::int64_t timestamp_ms = 0;
};

// `entry_type` "dictation", "translate" or "ask_anything"; the result's wpm is stored as given.
StoredAction store_action_history(std::string_view entry_type, const SpeechTranscribeResult& result,
                                  const std::optional<std::string>& target_lang, const Clock& clock);

// A "speech" event of the background surface for the stored row; its outcome is not reported.
void record_speech_event(database::AnalyticsAction action, const SpeechTranscribeResult& result,
                         std::int64_t timestamp_ms);

}  // namespace tavrelo::voice_actions
