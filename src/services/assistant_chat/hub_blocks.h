#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/assistant_chat/hub_metrics.h"
#include "services/assistant_chat/hub_sources.h"
#include "services/assistant_chat/hub_topics.h"

// The blocks of the hub context; each is none when its source gives nothing to show.
namespace tavrelo::assistant_chat {

std::optional<std::string> clipboard_block();
// Metrics (when they load) and the journal entries, or the no-entries text.
std::optional<std::string> journal_block(const HubSources& sources, const Result<HubMetrics>& metrics);
std::optional<std::string> tags_block();
std::optional<std::string> mfa_block(const HubSources& sources);
std::optional<std::string> statistics_block(const Result<HubMetrics>& metrics);
std::string settings_block();
std::optional<std::string> documentation_block(const HubSources& sources, std::string_view lowered);
std::string diagnostics_block();
std::string date_time_block();
std::string audio_block(const HubSources& sources);

// The fixed text of a topic whose block needs no data (LAN transfer, Telegram, backup, privacy,
// paste queue, pomodoro).
std::optional<std::string_view> fixed_block(HubTopic topic);
// The shorter text the similarity fallback adds for a topic, when it has one.
std::optional<std::string_view> fallback_block(HubTopic topic);

// Always last: counts of the clipboard history, the tags and the vault accounts, cut to 80 tokens.
std::optional<std::string> inventory_block(const HubSources& sources);

}  // namespace tavrelo::assistant_chat
