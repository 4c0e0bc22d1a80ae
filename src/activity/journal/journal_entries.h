#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

// The written daily journals as the journal page and the assistant see them. Every function works
// on a connection of the caller's own to the activity database; a failing statement answers the
// database's message.
namespace tavrelo::activity {

// The condition of a written journal: one still being written ('pending') or without text is not.
inline constexpr std::string_view kWrittenJournalCondition =
    "rendered_markdown IS NOT NULL AND rendered_markdown != 'pending' AND rendered_markdown != ''";

struct JournalEntry {
  std::string id;
  std::string date;  // "%Y-%m-%d" as stored
  std::optional<std::string> title;
  std::optional<std::string> emoji;
  std::string timestamp;  // "%H:%M" of the creation time, in the offset it was written with
  std::string raw_text;   // the rendered Markdown
  std::string dominant_state;
};

struct JournalQuery {
  std::optional<std::int64_t> limit;       // clamped to 1..100, 20 when absent
  std::optional<std::int64_t> offset;      // negative acts as 0
  std::optional<std::string> search;       // LIKE over title, text and dominant state
  std::optional<std::string> date_filter;  // prefix of the date or of the creation time
};

// Newest first; journals still being written ('pending') or without text are never listed. A row
// that fails to come back ends the list without an error.
Result<std::vector<JournalEntry>> list_journal_entries(database::Connection& connection,
                                                       const JournalQuery& query);

// The time of day shown for a creation time: "%H:%M" in the time's own offset when it is RFC 3339,
// else its first 16 characters.
std::string journal_time_of_day(std::string_view created_at);

// Replaces the rendered text and the update time only; whether a journal had that id (an unknown
// id is no error).
Result<bool> update_journal_text(database::Connection& connection, std::string_view id, std::string_view text,
                                 Clock::WallTime now);

// Removes the journal row only: its evidence and corrections stay.
Status delete_journal_row(database::Connection& connection, std::string_view id);

}  // namespace tavrelo::activity
