#include "services/assistant_chat/hub_context.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "clipboard/history/text_case.h"
#include "services/assistant_chat/hub_blocks.h"
#include "services/assistant_chat/hub_topics.h"
#include "utils/utf8.h"

namespace tavrelo::assistant_chat {

namespace {

void add(std::vector<std::string>& sections, std::optional<std::string> block) {
  if (block) sections.push_back(std::move(*block));
}

}  // namespace

std::string build_hub_context(std::string_view message, const HubSources& sources) {
  const std::string lowered = clipboard::unicode_lower(message);
  const auto matches = match_keyword_groups(lowered);
  const auto matched = [&](HubTopic topic) { return matches[static_cast<std::size_t>(topic)]; };

  // The metrics recompute the gamification state over the whole ledger: once per context.
  std::optional<Result<HubMetrics>> metrics;
  const auto shared_metrics = [&]() -> const Result<HubMetrics>& {
    if (!metrics) metrics.emplace(load_hub_metrics(sources));
    return *metrics;
  };

  std::vector<std::string> sections;
  if (matched(HubTopic::Clipboard)) add(sections, clipboard_block());
  if (matched(HubTopic::Journal)) add(sections, journal_block(sources, shared_metrics()));
  if (matched(HubTopic::Tags)) add(sections, tags_block());
  if (matched(HubTopic::MfaAccounts)) add(sections, mfa_block(sources));
  if (matched(HubTopic::Statistics)) add(sections, statistics_block(shared_metrics()));
  if (matched(HubTopic::Settings)) add(sections, settings_block());
  if (matched(HubTopic::Documentation)) add(sections, documentation_block(sources, lowered));
  if (matched(HubTopic::Support)) add(sections, diagnostics_block());
  for (auto topic : {HubTopic::LanTransfer, HubTopic::Telegram, HubTopic::Backup, HubTopic::Privacy, HubTopic::PasteQueue})
    if (matched(topic)) add(sections, std::string(*fixed_block(topic)));
  if (matched(HubTopic::DateTime)) add(sections, date_time_block());
  if (matched(HubTopic::Audio)) add(sections, audio_block(sources));
  if (matched(HubTopic::Pomodoro)) add(sections, std::string(*fixed_block(HubTopic::Pomodoro)));

  const bool any_matched = std::find(matches.begin(), matches.end(), true) != matches.end();
  if (!any_matched) {
    if (auto topic = closest_topic(lowered)) {
      if (auto text = fallback_block(*topic)) sections.emplace_back(*text);
    }
  }
  add(sections, inventory_block(sources));
  return utf8::join(sections, "\n\n");
}

std::string truncate_chars(std::string_view text, std::size_t max_chars) {
  const auto head = utf8::first_chars(text, max_chars);
  if (head.size() == text.size()) return std::string(text);
  return std::string(head) + "...";
}

std::string address_port(std::string_view base_url) {
  std::string_view rest = base_url;
  std::string_view scheme = "http";
  if (const auto separator = rest.find("://"); separator != std::string_view::npos) {
    scheme = rest.substr(0, separator);
    rest.remove_prefix(separator + 3);
  }
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  const auto bracket = rest.rfind(']');
  const auto colon = rest.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket) && colon + 1 < rest.size())
    return std::string(rest.substr(colon + 1));
  const std::string lowered_scheme = clipboard::unicode_lower(scheme);
  return lowered_scheme == "https" ? "443" : "80";
}

}  // namespace tavrelo::assistant_chat
