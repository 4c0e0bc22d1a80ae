#pragma once

#include <cstdint>
#include <string_view>

#include "utils/result.h"

// How long unbookmarked speech history, read-aloud history and temporary recordings are kept.
namespace tavrelo::speech {

// "24_hours", "1_week", "1_month" (30 days) or "1_year" (365 days) in seconds, compared exactly;
// any other text 0, which purges nothing.
std::uint64_t speech_retention_seconds(std::string_view period);

// Rows older than the retention (strictly before now minus it, on the process clock); nothing for
// a retention of 0 or less. The number deleted, or "Failed to purge expired speech history: " /
// "Failed to purge expired TTS history: " and the database's text. Bookmarked speech rows stay.
Result<std::int64_t> purge_expired_speech_history(std::int64_t retention_seconds);
Result<std::int64_t> purge_expired_tts_history(std::int64_t retention_seconds);

// What the shortcut registration runs with the period in force: the speech history, then the
// recordings; failures are logged. Read-aloud history is not purged here.
void run_startup_purge(std::string_view retention_period);

}  // namespace tavrelo::speech
