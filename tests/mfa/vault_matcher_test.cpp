#include "mfa/exchange/vault_matcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrelo::mfa {
namespace {

VaultAccountSummary matcher_account(std::string alias, std::optional<std::string> issuer = std::nullopt,
                                    std::optional<std::string> url = std::nullopt) {
  VaultAccountSummary summary;
  summary.uuid = alias;
  summary.alias = std::move(alias);
  summary.issuer = std::move(issuer);
  summary.url = std::move(url);
  return summary;
}

TEST(VaultMatcher, HostsAndRegistrableRootsOfAccountUrls) {
  struct Case {
    std::string url;
    std::string host;
    std::string root;
  };
  const std::vector<Case> cases = {
      {"accounts.example.com/signin", "accounts.example.com", "example.com"},
      {"shop.example.co.uk/cart", "shop.example.co.uk", "example.co.uk"},
      {"mail.example.com.au", "mail.example.com.au", "example.com.au"},
      {"example.com:8443/x", "example.com", "example.com"},
      {"  https://www.Example.COM?q=1#top ", "example.com", "example.com"},
      {"http://login.example.org#x", "login.example.org", "example.org"},
      {"a.b.example.gov.uk", "a.b.example.gov.uk", "example.gov.uk"},
      {"shop.example.co.usa", "shop.example.co.usa", "co.usa"},   // a three-letter last label
      {"www.www.example.net", "www.example.net", "example.net"},  // the root cleans the host once more
      {"localhost:3000", "localhost", "localhost"},
      {"   ", "", ""},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(vault_url_host(row.url), row.host) << row.url;
    if (!row.host.empty()) {
      EXPECT_EQ(registrable_root(row.host), row.root) << row.url;
    }
  }
}

TEST(VaultMatcher, ScoresTheBestRuleThatHolds) {
  struct Case {
    std::string name;
    std::optional<std::string> app;
    std::optional<std::string> title;
    VaultAccountSummary account;
    std::uint32_t score;  // 0: not returned
  };
  const std::string mail_tab = "Example Mail - Google Chrome";
  const std::vector<Case> cases = {
      {"alias in the page title", "chrome.exe", mail_tab, matcher_account("Example Mail"), 75},
      {"neither host nor root in the title", "chrome.exe", mail_tab,
       matcher_account("Example Mail", std::nullopt, "mail.example.com/login"), 75},
      {"host in the title", "chrome.exe", "mail.example.com - Google Chrome",
       matcher_account("Example Mail", std::nullopt, "mail.example.com/login"), 95},
      {"root in the title", "firefox.exe", "Inbox \u2014 example.com \u2014 Mozilla Firefox",
       matcher_account("inbox-work", std::nullopt, "https://accounts.example.com"), 85},
      {"em dash suffix stripped", "chrome.exe", "Example Mail \u2014 Google Chrome",
       matcher_account("example mail"), 75},
      {"one suffix at most", "chrome.exe", "Notes - Arc - Google Chrome", matcher_account("arc"), 75},
      {"suffix not in the window text", "chrome.exe", "Notes - Arc", matcher_account("arc"), 0},
      {"application equals alias", "slack.exe", "general", matcher_account("Slack"), 90},
      {"application equals issuer", "Slack.EXE", "", matcher_account("work", "slack"), 90},
      {"application contained in alias", "slack.exe", "general", matcher_account("slack-work"), 70},
      {"application base trimmed", "slack .exe", std::nullopt, matcher_account("slack"), 90},
      {"host replaces a higher application score", "slack.exe", "slack.com",
       matcher_account("slack", std::nullopt, "slack.com"), 95},
      {"root never lowers the application score", "slack.exe", "slack.com workspace",
       matcher_account("slack", std::nullopt, "app.slack.com"), 90},
      {"a name containing arc is a browser", "searchhost.exe", "Notes \u2014 Arc",
       matcher_account("searchhost"), 0},
      {"its page title still counts", "searchhost.exe", "Notes \u2014 Arc", matcher_account("notes"), 75},
      {"other applications keep the whole title", "notepad.exe", "Notes - Google Chrome",
       matcher_account("google chrome"), 75},
      {"issuer in the window text", std::nullopt, "GitHub Desktop", matcher_account("gh", "GitHub"), 70},
      {"full Unicode lower-casing", "chrome.exe", "\u00e9cole - Google Chrome", matcher_account("\u00c9COLE"),
       75},
      {"nothing known of the window", std::nullopt, std::nullopt, matcher_account("x", "y", "x.example"), 0},
      {"only the application", "code.exe", std::nullopt, matcher_account("notes", "Example", "example.com"),
       0},
  };
  for (const Case& row : cases) {
    const auto matches = match_vault_accounts_for_window({row.account}, row.app, row.title);
    if (row.score == 0) {
      EXPECT_TRUE(matches.empty()) << row.name;
      continue;
    }
    ASSERT_EQ(matches.size(), 1u) << row.name;
    EXPECT_EQ(matches[0].first, row.score) << row.name;
    EXPECT_EQ(matches[0].second.alias, row.account.alias) << row.name;
  }
}

TEST(VaultMatcher, TrashedAccountsAreNeverReturned) {
  VaultAccountSummary trashed = matcher_account("slack");
  trashed.is_trashed = true;
  const auto matches =
      match_vault_accounts_for_window({trashed, matcher_account("slack")}, "slack.exe", "Slack");
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_FALSE(matches[0].second.is_trashed);
}

TEST(VaultMatcher, SortsByScoreThenFavouriteThenUsesThenAgeKeepingListOrderForTies) {
  const auto ranked = [](std::string alias, std::uint32_t score, bool favorite, std::int32_t uses,
                         std::int64_t created) {
    VaultAccountSummary summary = matcher_account(std::move(alias));
    summary.is_favorite = favorite;
    summary.usage_count = uses;
    summary.created_at = created;
    return ScoredVaultAccount{score, std::move(summary)};
  };
  std::vector<ScoredVaultAccount> matches = {
      ranked("old-plain", 75, false, 0, 100), ranked("twin-a", 75, true, 3, 200),
      ranked("host", 95, false, 0, 1),        ranked("new-plain", 75, false, 0, 300),
      ranked("used-fav", 75, true, 9, 50),    ranked("twin-b", 75, true, 3, 200),
      ranked("app", 90, false, 100, 999),     ranked("used-plain", 75, false, 4, 1),
  };
  sort_vault_matches(matches);
  std::vector<std::string> order;
  for (const auto& match : matches) order.push_back(match.second.alias);
  EXPECT_EQ(order, (std::vector<std::string>{"host", "app", "used-fav", "twin-a", "twin-b", "used-plain",
                                             "new-plain", "old-plain"}));
}

}  // namespace
}  // namespace tavrelo::mfa
