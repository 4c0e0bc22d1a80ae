#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utils/clock.h"
#include "utils/result.h"

// The companion's two tables: every stored message, and one summary row per session.
namespace tavrelo::companion {

inline constexpr std::string_view kUserRole = "user";
// The companion's answers are stored under this role; the pages and exports rely on it.
inline constexpr std::string_view kAiRole = "ai";

// One stored message as the pages receive it: ["role", "content"].
struct HistoryMessage {
  std::string role;
  std::string content;
  bool operator==(const HistoryMessage&) const = default;
};

// The time text of both tables: UTC as "YYYY-MM-DD HH:MM:SS".
std::string companion_timestamp(Clock::WallTime time);

Status insert_companion_message(std::string_view session_id, std::string_view role, std::string_view content);

// Adds one to the session's user-message count (making its row with 1, and recording the
// session's start, when it has none) and returns the new count. Read and write share one hold of
// the connection's lock, so two turns never lose a count.
Result<std::int64_t> touch_companion_session(std::string_view session_id);

// The newest `limit` messages of the session, oldest first; of two written in the same second
// the larger id is the newer.
Result<std::vector<HistoryMessage>> load_companion_history(std::string_view session_id, std::int64_t limit);

// Removes the session's messages, its summary row and its usage events, stopping at the first
// failing statement.
Status clear_companion_session(std::string_view session_id);

// Removes messages and summary rows older than `days` days, each by its own time.
Status prune_companion_history(std::int64_t days);

}  // namespace tavrelo::companion
