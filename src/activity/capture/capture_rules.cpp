#include "activity/capture/capture_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "utils/ascii.h"

namespace tavrelo::activity {
namespace {

using Words = std::initializer_list<std::string_view>;

bool contains_any(std::string_view lowered, Words words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return lowered.find(word) != std::string_view::npos; });
}

struct CategoryWords {
  std::string_view category;
  Words words;
};

// One host per kind of site, tested in this order; the word "jira" stands beside the productivity sites.
const std::array<CategoryWords, 4> kDomainCategories = {{
    {"Development", {"github.com", "stackoverflow.com", "docs.rs", "developer.mozilla.org", "web.dev"}},
    {"Communication", {"slack.com", "discord.com", "whatsapp.com", "teams.microsoft.com", "mail.google.com"}},
    {"Entertainment", {"youtube.com", "twitter.com", "reddit.com", "netflix.com", "instagram.com"}},
    {"Productivity", {"jira", "notion.so", "trello.com", "docs.google.com"}},
}};

const std::array<CategoryWords, 4> kAppCategories = {{
    {"Development", {"code", "cursor", "zed", "idea", "studio", "webstorm", "goland"}},
    {"Communication", {"slack", "discord", "teams", "zoom", "whatsapp", "telegram"}},
    {"Browsing", {"chrome", "edge", "firefox", "brave", "opera", "safari"}},
    {"Entertainment", {"spotify", "itunes", "steam", "epic"}},
}};

template <std::size_t N>
std::optional<std::string> first_category(const std::array<CategoryWords, N>& table,
                                          std::string_view lowered) {
  for (const auto& entry : table)
    if (contains_any(lowered, entry.words)) return std::string(entry.category);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> privacy_reason(std::string_view app_name, std::string_view window_title) {
  const std::string title = ascii::lower(window_title);
  if (contains_any(title, {"incognito", "private browsing", "inprivate"})) return "private_browsing";
  if (contains_any(ascii::lower(app_name),
                   {"1password", "bitwarden", "dashlane", "keepass", "lastpass", "nordpass"}))
    return "sensitive_app";
  if (contains_any(title, {"1password", "bitwarden", "dashlane", "password", "bank", "banking", "bca",
                           "mandiri", "bni", "bri", "jenius", "jago"}))
    return "sensitive_app";
  return std::nullopt;
}

std::optional<std::string> domain_of(std::string_view address) {
  std::string_view host = ascii::trim(address);
  if (const auto scheme = host.find("://"); scheme != std::string_view::npos) host.remove_prefix(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (const auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  host = ascii::trim(host.substr(0, host.find(':')));
  while (host.ends_with('.')) host.remove_suffix(1);
  if (host.empty() || host.find('.') == std::string_view::npos) return std::nullopt;
  return ascii::lower(host);
}

std::string category_of(const std::optional<std::string>& domain, std::string_view app_name) {
  if (domain) {
    if (auto category = first_category(kDomainCategories, ascii::lower(*domain))) return *category;
  }
  if (auto category = first_category(kAppCategories, ascii::lower(app_name))) return *category;
  return "Unknown";
}

std::uint32_t words_per_minute(std::uint32_t keystrokes, std::uint32_t elapsed_seconds) {
  if (elapsed_seconds == 0) return 0;
  const float wpm = (static_cast<float>(keystrokes) / 5.0f) / (static_cast<float>(elapsed_seconds) / 60.0f);
  if (!(wpm > 0.0f)) return 0;
  if (wpm >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(wpm);
}

std::string typing_label(std::uint32_t wpm, float deletion_ratio,
                         const std::optional<TypingBaseline>& baseline, int utc_hour) {
  std::string label;
  if (deletion_ratio > 0.15f) {
    label = "Iterative Editing / Refactoring";
  } else if (wpm > 30) {
    label = "Flow State (Deep Work)";
  } else if (wpm < 11) {
    label = "Reading/Thinking";
  } else {
    label = "Steady Typing";
  }
  if (!baseline) return label;
  const double average = baseline->words_per_minute;
  const double ratio = deletion_ratio;
  if (average > 5.0 && wpm > 1.3 * average && ratio <= baseline->deletion_ratio) {
    label = "Hyper Focus / Peak Flow";
  } else if (average > 5.0 && wpm < 0.6 * average && ratio > 1.2 * baseline->deletion_ratio) {
    label = "Paced Reading / Thinking";
  }
  return label + " (Baseline for " + std::to_string(utc_hour) + ":00 is " +
         std::to_string(static_cast<std::int64_t>(std::trunc(average))) + " WPM)";
}

std::string pointer_label(std::uint32_t clicks) {
  return clicks > 5 ? "Navigating/Reviewing" : "Neutral";
}

}  // namespace tavrelo::activity
