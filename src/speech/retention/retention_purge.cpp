#include "speech/retention/retention_purge.h"

#include <array>
#include <utility>

#include "database/shared_connection.h"
#include "speech/retention/recordings_folder.h"
#include "speech/speech_log.h"
#include "speech/unix_millis.h"
#include "utils/log.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kCoordinatorLogTarget = "tavrelo_lib::speech::coordinator";

constexpr std::array<std::pair<std::string_view, std::uint64_t>, 4> kRetentionPeriods{{
    {"24_hours", 86'400},
    {"1_week", 604'800},
    {"1_month", 2'592'000},
    {"1_year", 31'536'000},
}};

struct HistoryPurge {
  std::string_view statement;
  std::string_view failure;  // the logged and returned text before the database's own
  std::string_view table;    // as the success line names the rows
};

constexpr HistoryPurge kSpeechHistoryPurge{"DELETE FROM speech_history WHERE saved = 0 AND timestamp < ?1",
                                           "Failed to purge expired speech history: ", "speech history"};
constexpr HistoryPurge kTtsHistoryPurge{"DELETE FROM tts_history WHERE timestamp < ?1",
                                        "Failed to purge expired TTS history: ", "TTS history"};

Result<std::int64_t> purge_history(const HistoryPurge& purge, std::int64_t retention_seconds) {
  if (retention_seconds <= 0) return std::int64_t{0};
  return database::shared_connection().with_connection(
      [&](database::Connection& connection) -> Result<std::int64_t> {
        const std::int64_t cutoff = now_unix_millis() - retention_seconds * 1000;
        Status deleted = [&]() -> Status {
          TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(purge.statement));
          TAVRELO_TRY(statement.bind_int64(1, cutoff));
          return statement.run();
        }();
        if (!deleted) {
          const std::string text = std::string(purge.failure) + deleted.error_text();
          log::error(kSpeechLogTarget, text);
          return Error(text);
        }
        const std::int64_t count = connection.changes();
        if (count > 0)
          log::info(kSpeechLogTarget, "Purged " + std::to_string(count) + " expired " +
                                          std::string(purge.table) +
                                          " entries (cutoff: " + std::to_string(cutoff) + ")");
        return count;
      });
}

}  // namespace

std::uint64_t speech_retention_seconds(std::string_view period) {
  for (const auto& [name, seconds] : kRetentionPeriods)
    if (name == period) return seconds;
  return 0;
}

Result<std::int64_t> purge_expired_speech_history(std::int64_t retention_seconds) {
  return purge_history(kSpeechHistoryPurge, retention_seconds);
}

Result<std::int64_t> purge_expired_tts_history(std::int64_t retention_seconds) {
  return purge_history(kTtsHistoryPurge, retention_seconds);
}

void run_startup_purge(std::string_view retention_period) {
  const auto retention = static_cast<std::int64_t>(speech_retention_seconds(retention_period));
  if (retention <= 0) return;
  if (auto purged = purge_expired_speech_history(retention); !purged)
    log::error(kCoordinatorLogTarget, "Failed to purge speech history: " + purged.error_text());
  if (auto purged = purge_expired_recordings(retention); !purged)
    log::error(kCoordinatorLogTarget, "Failed to purge temp audio recordings: " + purged.error_text());
}

}  // namespace tavrelo::speech
