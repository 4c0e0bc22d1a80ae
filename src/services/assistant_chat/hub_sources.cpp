#include "services/assistant_chat/hub_sources.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "activity/journal/journal_service.h"
#include "mfa/accounts/mfa_account_store.h"
#include "services/statistics/gamification.h"
#include "speech/statistics/tts_statistics.h"

namespace tavrelo::assistant_chat {

namespace {

Result<std::vector<HubJournalEntry>> newest_journals(std::size_t limit) {
  activity::JournalQuery query;
  query.limit = static_cast<std::int64_t>(std::min<std::size_t>(limit, INT64_MAX));
  TAVRELO_ASSIGN_OR_RETURN(const auto entries, activity::query_journal_entries(query));
  std::vector<HubJournalEntry> hub;
  hub.reserve(entries.size());
  for (const auto& entry : entries) hub.push_back({entry.id, entry.date, entry.title, entry.raw_text});
  return hub;
}

}  // namespace

HubSources default_hub_sources() {
  HubSources sources;
  sources.journal_entries = newest_journals;
  // A locked vault answers its error, and the hub leaves the accounts out.
  sources.mfa_accounts = []() -> Result<std::vector<HubMfaAccount>> {
    TAVRELO_ASSIGN_OR_RETURN(const mfa::MfaAccountList accounts, mfa::load_mfa_account_summaries());
    std::vector<HubMfaAccount> hub;
    hub.reserve(accounts->size());
    for (const auto& account : *accounts) hub.push_back({account.uuid, account.issuer, account.account_name});
    return hub;
  };
  sources.gamification = [](database::Connection& connection, Clock::WallTime now) -> Result<HubGamification> {
    auto state = statistics::recompute_gamification(connection, now);
    if (!state) return state.error();
    return HubGamification{state->current_streak, state->current_xp, state->longest_streak};
  };
  sources.read_aloud_stats = []() -> Result<HubReadAloudStats> {
    const speech::ReadAloudContext context = speech::gather_read_aloud_context();
    return HubReadAloudStats{context.sessions, context.listening_time};
  };
  // Relative to the working directory; a developer's absolute checkout path is no place to look.
  sources.docs_folders = {"apps/dovrane-docs/content/docs", "../apps/dovrane-docs/content/docs",
                          "../../apps/dovrane-docs/content/docs"};
  return sources;
}

}  // namespace tavrelo::assistant_chat
