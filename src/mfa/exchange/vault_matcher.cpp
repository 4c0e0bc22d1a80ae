#include "mfa/exchange/vault_matcher.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "clipboard/history/text_case.h"
#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::mfa {

namespace {

constexpr std::array<std::string_view, 10> kBrowserNameParts = {
    "chrome", "msedge", "edge", "firefox", "brave", "opera", "vivaldi", "zen", "arc", "safari"};

// Tried in this order, each name with a hyphen first, then with an em dash.
constexpr std::array<std::string_view, 16> kBrowserTitleSuffixes = {" - google chrome",
                                                                    " \u2014 google chrome",
                                                                    " - mozilla firefox",
                                                                    " \u2014 mozilla firefox",
                                                                    " - microsoft edge",
                                                                    " \u2014 microsoft edge",
                                                                    " - brave",
                                                                    " \u2014 brave",
                                                                    " - opera",
                                                                    " \u2014 opera",
                                                                    " - vivaldi",
                                                                    " \u2014 vivaldi",
                                                                    " - zen browser",
                                                                    " \u2014 zen browser",
                                                                    " - arc",
                                                                    " \u2014 arc"};

constexpr std::array<std::string_view, 6> kSecondLevelLabels = {"co", "com", "org", "gov", "edu", "net"};

constexpr std::uint32_t kHostScore = 95;
constexpr std::uint32_t kAppEqualsScore = 90;
constexpr std::uint32_t kRootScore = 85;
constexpr std::uint32_t kAliasScore = 75;
constexpr std::uint32_t kAppContainedScore = 70;
constexpr std::uint32_t kIssuerScore = 70;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Full Unicode lower-casing; ASCII texts, by far the most, skip the conversion to UTF-16.
std::string lower_text(std::string_view text) {
  const bool ascii =
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? ascii::lower(text) : clipboard::unicode_lower(text);
}

std::string lower_or_empty(const std::optional<std::string>& text) {
  return text ? lower_text(*text) : std::string();
}

bool is_browser(std::string_view app) {
  return std::any_of(kBrowserNameParts.begin(), kBrowserNameParts.end(),
                     [app](std::string_view part) { return contains(app, part); });
}

// A browser's title without its trailing browser name; at most one suffix goes.
std::string browser_page_text(std::string_view title) {
  std::string_view text = utf8::trim_white_space(title);
  for (std::string_view suffix : kBrowserTitleSuffixes) {
    if (text.ends_with(suffix)) {
      text.remove_suffix(suffix.size());
      return std::string(utf8::trim_white_space(text));
    }
  }
  return std::string(text);
}

std::vector<std::string_view> split_labels(std::string_view host) {
  std::vector<std::string_view> labels;
  for (;;) {
    const std::size_t dot = host.find('.');
    labels.push_back(host.substr(0, dot));
    if (dot == std::string_view::npos) return labels;
    host.remove_prefix(dot + 1);
  }
}

std::string join_last(const std::vector<std::string_view>& labels, std::size_t count) {
  std::string joined(labels[labels.size() - count]);
  for (std::size_t index = labels.size() - count + 1; index < labels.size(); ++index) {
    joined += '.';
    joined += labels[index];
  }
  return joined;
}

// What one account is compared with: the window, computed once per call.
struct WindowTexts {
  std::string title;
  std::string window_text;
  std::string app_base;  // empty for a browser: the application rule does not apply
};

WindowTexts window_texts(const std::optional<std::string>& app_name,
                         const std::optional<std::string>& title) {
  const std::string app = lower_or_empty(app_name);
  WindowTexts texts;
  texts.title = lower_or_empty(title);
  if (is_browser(app)) {
    texts.window_text = browser_page_text(texts.title);
    return texts;
  }
  texts.window_text = texts.title;
  std::string_view base = app;
  if (base.ends_with(".exe")) base.remove_suffix(4);
  texts.app_base = std::string(utf8::trim_white_space(base));
  return texts;
}

std::uint32_t application_score(const WindowTexts& window, std::string_view alias, std::string_view issuer) {
  if (window.app_base.empty()) return 0;
  if (alias == window.app_base || issuer == window.app_base) return kAppEqualsScore;
  if (contains(alias, window.app_base) || contains(issuer, window.app_base)) return kAppContainedScore;
  return 0;
}

std::uint32_t account_score(const WindowTexts& window, const VaultAccountSummary& account) {
  const std::string alias = lower_text(account.alias);
  const std::string issuer = lower_or_empty(account.issuer);
  std::uint32_t score = application_score(window, alias, issuer);
  // The window text lies within the title, so whatever it holds the title holds too.
  const auto in_window = [&window](std::string_view text) { return contains(window.title, text); };
  if (account.url) {
    const std::string host = vault_url_host(*account.url);
    if (!host.empty()) {
      if (in_window(host)) {
        score = kHostScore;
      } else if (const std::string root = registrable_root(host); !root.empty() && in_window(root)) {
        score = std::max(score, kRootScore);
      }
    }
  }
  if (!alias.empty() && contains(window.window_text, alias)) score = std::max(score, kAliasScore);
  if (!issuer.empty() && contains(window.window_text, issuer)) score = std::max(score, kIssuerScore);
  return score;
}

}  // namespace

std::string vault_url_host(std::string_view url) {
  std::string_view text = utf8::trim_white_space(url);
  if (text.empty()) return {};
  if (text.starts_with("https://")) {
    text.remove_prefix(8);
  } else if (text.starts_with("http://")) {
    text.remove_prefix(7);
  }
  text = utf8::trim_white_space(text.substr(0, text.find_first_of("/?#")));
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view before = text.substr(0, colon);
    if (!contains(before, "]")) text = before;
  }
  if (text.starts_with("www.")) text.remove_prefix(4);
  return lower_text(text);
}

std::string registrable_root(std::string_view host) {
  const std::string cleaned = vault_url_host(host);
  const std::vector<std::string_view> labels = split_labels(cleaned);
  if (labels.size() < 3) return cleaned;
  const std::string_view second_to_last = labels[labels.size() - 2];
  const bool country_second_level = std::find(kSecondLevelLabels.begin(), kSecondLevelLabels.end(),
                                              second_to_last) != kSecondLevelLabels.end() &&
                                    utf8::count_chars(labels.back()) == 2;
  return join_last(labels, country_second_level ? 3 : 2);
}

std::vector<ScoredVaultAccount> match_vault_accounts_for_window(
    const std::vector<VaultAccountSummary>& accounts, const std::optional<std::string>& app_name,
    const std::optional<std::string>& window_title) {
  const WindowTexts window = window_texts(app_name, window_title);
  std::vector<ScoredVaultAccount> matches;
  for (const VaultAccountSummary& account : accounts) {
    if (account.is_trashed) continue;
    const std::uint32_t score = account_score(window, account);
    if (score > 0) matches.emplace_back(score, account);
  }
  return matches;
}

void sort_vault_matches(std::vector<ScoredVaultAccount>& matches) {
  std::stable_sort(matches.begin(), matches.end(),
                   [](const ScoredVaultAccount& a, const ScoredVaultAccount& b) {
                     const VaultAccountSummary& x = a.second;
                     const VaultAccountSummary& y = b.second;
                     return std::tuple(a.first, x.is_favorite, x.usage_count, x.created_at) >
                            std::tuple(b.first, y.is_favorite, y.usage_count, y.created_at);
                   });
}

}  // namespace tavrelo::mfa
