#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

// The sources of the hub context that belong to other subsystems, taken as functions so that a
// subsystem not built into this program answers its failure form and tests can stand in for it.
namespace tavrelo::assistant_chat {

struct HubJournalEntry {
  std::string id;
  std::string date;
  std::optional<std::string> title;
  std::string raw_text;  // the rendered Markdown
};

struct HubMfaAccount {
  std::string uuid;
  std::optional<std::string> issuer;
  std::string account_name;
};

// The two figures of the gamification state the hub shows.
struct HubGamification {
  std::uint32_t current_streak = 0;
  std::uint32_t current_xp = 0;
  std::uint32_t longest_streak = 0;
};

struct HubReadAloudStats {
  std::int64_t generations = 0;
  std::string spoken_duration;  // formatted, such as "1m 5s"
};

struct HubSources {
  // The newest journals with rendered text, at most `limit`.
  std::function<Result<std::vector<HubJournalEntry>>(std::size_t limit)> journal_entries;
  std::function<Result<std::vector<HubMfaAccount>>()> mfa_accounts;
  // Called with the shared connection's lock held.
  std::function<Result<HubGamification>(database::Connection&, Clock::WallTime now)> gamification;
  // Read-aloud statistics over all time.
  std::function<Result<HubReadAloudStats>()> read_aloud_stats;
  // Where the product documentation may be, first existing folder wins.
  std::vector<std::filesystem::path> docs_folders;
};

// The sources of this build: subsystems that are not built answer with an error that names them,
// so their blocks take their failure form.
HubSources default_hub_sources();

}  // namespace tavrelo::assistant_chat
