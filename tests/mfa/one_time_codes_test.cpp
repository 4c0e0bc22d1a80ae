#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "database/preference_store.h"
#include "mfa/accounts/secret_entries.h"
#include "mfa/codes/code_use.h"
#include "mfa/codes/totp.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kSecret = "JBSWY3DPEHPK3PXP";
constexpr std::string_view kRateLimited = "Rate limited: max 1 MFA execution per second";

Json mfa_request(const std::string& alias, std::string_view secret = kSecret) {
  return Json{{"alias", alias},
              {"issuer", "Issuer of " + alias},
              {"account_name", alias + "@example"},
              {"secret_key", secret}};
}

class OneTimeCodesTest : public VaultTest {
 protected:
  void SetUp() override {
    VaultTest::SetUp();
    open_vault();
  }
  std::string add(const std::string& alias) {
    clock_->advance(1s);
    return ok("mfa_add_account", {{"request", mfa_request(alias)}}).value("uuid", "");
  }
  std::string expected_code() { return *totp_code_at(kSecret, current_unix_seconds()); }
  std::vector<std::string> listed_aliases() {
    std::vector<std::string> aliases;
    for (const auto& account : ok("mfa_get_accounts")) aliases.push_back(account.at("alias"));
    return aliases;
  }
};

TEST_F(OneTimeCodesTest, AddingChecksTheSecretAndTheAliasBeforeStoringAnything) {
  EXPECT_EQ(error_of("mfa_add_account", {{"request", mfa_request("gh", "JBSW-Y3DP")}}),
            "Invalid TOTP secret: Unsupported TOTP provider (not RFC 6238 compliant)");
  const Json summary = ok("mfa_add_account", {{"request", mfa_request("github", "jbsw y3dp ehpk 3pxp")}});
  EXPECT_EQ(summary.dump(), Json({{"uuid", summary.at("uuid")},
                                  {"alias", "github"},
                                  {"issuer", "Issuer of github"},
                                  {"account_name", "github@example"},
                                  {"usage_count", 0},
                                  {"last_used_at", nullptr},
                                  {"created_at", current_unix_seconds()},
                                  {"is_healthy", true},
                                  {"username", nullptr},
                                  {"url", nullptr},
                                  {"has_password", false},
                                  {"has_mfa", true}})
                                .dump());
  EXPECT_EQ(events_.names(), (std::vector<std::string>{"mfa-accounts-updated", "cache:invalidated"}));
  EXPECT_EQ(error_of("mfa_add_account", {{"request", mfa_request("GitHub")}}),
            "Alias 'GitHub' already exists");
  EXPECT_EQ(column("SELECT COUNT(*) FROM preferences WHERE key LIKE 'mfa_secret_%'"),
            std::vector<std::string>{"1"});
  // The secret is stored as given, protected.
  const std::string uuid = summary.at("uuid");
  EXPECT_EQ(*load_totp_secret(uuid), "jbsw y3dp ehpk 3pxp");
  EXPECT_TRUE(stored_preference(totp_secret_key(uuid)).starts_with("dpapi:"));
}

TEST_F(OneTimeCodesTest, RenamingAndDeletingKeepTheAliasRules) {
  const std::string github = add("github");
  const std::string old_one = add("old");
  add("mail");
  ok("vault_trash_account", {{"uuid", old_one}});
  events_.clear();
  EXPECT_EQ(ok("mfa_update_alias", {{"uuid", github}, {"newAlias", "GitHub"}}), Json(nullptr));
  EXPECT_EQ(ok("mfa_update_alias", {{"uuid", github}, {"newAlias", "GitHub"}}), Json(nullptr));
  EXPECT_EQ(events_.count("mfa-accounts-updated"), 2u) << "an unchanged alias is still announced";
  EXPECT_EQ(error_of("mfa_update_alias", {{"uuid", github}, {"newAlias", "MAIL"}}),
            "Alias 'MAIL' already exists");
  EXPECT_EQ(error_of("mfa_update_alias", {{"uuid", github}, {"newAlias", "old"}}),
            "Failed to update MFA alias: UNIQUE constraint failed: mfa_accounts.alias");
  const std::string ghost = "00000000-0000-4000-8000-000000000001";
  EXPECT_EQ(error_of("mfa_delete_account", {{"uuid", ghost}}),
            "MFA account with uuid '" + ghost + "' not found");
  EXPECT_EQ(stored_preference(totp_secret_key(ghost)), "<none>");
  ok("mfa_delete_account", {{"uuid", old_one}});  // also from the trash
  EXPECT_EQ(stored_preference(totp_secret_key(old_one)), "");
  EXPECT_EQ(stored_preference(vault_payload_key(old_one)), "");
  EXPECT_EQ(listed_aliases(), (std::vector<std::string>{"mail", "GitHub"}));
}

TEST_F(OneTimeCodesTest, TheListIsCachedForTenMinutesAndDroppedOnEveryChange) {
  add("first");
  EXPECT_EQ(listed_aliases(), std::vector<std::string>{"first"});
  execute_sql(
      "INSERT INTO mfa_accounts (uuid, alias, account_name, created_at) VALUES ('x', 'sneaked', 'n', "
      "9000000000)");
  EXPECT_EQ(listed_aliases(), std::vector<std::string>{"first"}) << "the table is not read again";
  clock_->advance(599s);
  EXPECT_EQ(listed_aliases(), std::vector<std::string>{"first"});
  clock_->advance(1s);
  EXPECT_EQ(listed_aliases(), (std::vector<std::string>{"sneaked", "first"}));
  execute_sql("UPDATE mfa_accounts SET alias = 'renamed' WHERE uuid = 'x'");
  ok("mfa_generate_code", {{"uuid", column("SELECT uuid FROM mfa_accounts WHERE alias = 'first'").at(0)}});
  EXPECT_EQ(listed_aliases(), (std::vector<std::string>{"renamed", "first"})) << "a code use drops the list";
  ok("vault_lock");
  EXPECT_EQ(error_of("mfa_get_accounts"), "Vault is locked") << "a locked vault never answers from the cache";
}

TEST_F(OneTimeCodesTest, ACodeUseIsCountedRecordedAndAnnounced) {
  const std::string uuid = add("github");
  events_.clear();
  EXPECT_EQ(ok("mfa_generate_code", {{"uuid", uuid}}), Json(expected_code()));
  EXPECT_EQ(column("SELECT usage_count || ' ' || last_used_at FROM mfa_accounts"),
            std::vector<std::string>{"1 " + std::to_string(current_unix_seconds())});
  EXPECT_EQ(
      column(
          "SELECT feature || ' ' || action || ' ' || outcome || ' ' || source_id || ' ' || surface || ' ' || "
          "quantity || ' ' || character_count FROM analytics_events"),
      std::vector<std::string>{"mfa mfa_triggered success mfa:" + uuid + " mfa_menu 1 0"});
  EXPECT_EQ(events_.names(), std::vector<std::string>{"mfa-accounts-updated"});
  // The typed trigger's path: the same account by alias in any ASCII case, on the main window.
  next_second();
  EXPECT_EQ(*generate_mfa_code_for_alias("GITHUB"), expected_code());
  EXPECT_EQ(column("SELECT surface FROM analytics_events ORDER BY occurred_at"),
            (std::vector<std::string>{"mfa_menu", "main_window"}));
  next_second();
  EXPECT_EQ(generate_mfa_code_for_alias("gitlab").error_text(), "No MFA account with alias 'gitlab'");
}

// A copy that does not reach the clipboard is no use of the code: nothing counted or announced.
TEST_F(OneTimeCodesTest, ACodeIsCountedOnlyOnceItWasDelivered) {
  const std::string uuid = add("github");
  events_.clear();
  auto refused =
      deliver_mfa_code_for_uuid(uuid, [](const std::string&) -> Status { return Error("no owner"); });
  EXPECT_EQ(refused.error_text(), "no owner");
  EXPECT_EQ(column("SELECT usage_count FROM mfa_accounts"), std::vector<std::string>{"0"});
  EXPECT_EQ(column("SELECT count(*) FROM analytics_events"), std::vector<std::string>{"0"});
  EXPECT_TRUE(events_.names().empty());

  next_second();
  std::string delivered;
  auto copied = deliver_mfa_code_for_uuid(uuid, [&](const std::string& code) -> Status {
    delivered = code;
    return {};
  });
  EXPECT_EQ(delivered, expected_code());
  EXPECT_EQ(copied.value_or(""), expected_code());
  EXPECT_EQ(column("SELECT usage_count FROM mfa_accounts"), std::vector<std::string>{"1"});
  EXPECT_EQ(events_.names(), std::vector<std::string>{"mfa-accounts-updated"});
}

TEST_F(OneTimeCodesTest, OneCodePerSecondWhicheverPathAsks) {
  const std::string uuid = add("github");
  EXPECT_TRUE(call("mfa_generate_code", {{"uuid", uuid}}).ok());
  EXPECT_EQ(error_of("mfa_generate_code", {{"uuid", uuid}}), kRateLimited);
  EXPECT_EQ(generate_mfa_code_for_alias("github").error_text(), kRateLimited);
  clock_->advance(999ms);
  EXPECT_EQ(error_of("mfa_generate_code", {{"uuid", uuid}}), kRateLimited);
  clock_->advance(1ms);
  EXPECT_TRUE(generate_mfa_code_for_alias("github").ok());
  EXPECT_EQ(error_of("mfa_generate_code", {{"uuid", uuid}}), kRateLimited);
  EXPECT_EQ(column("SELECT usage_count FROM mfa_accounts"), std::vector<std::string>{"2"});
}

// The typed trigger asks for all of a scan's candidates in one call. Only a candidate that names
// an account spends the second: the scans of a partly typed alias, one per key, leave it for the
// whole alias; a later candidate is still reached, and a locked vault spends nothing.
TEST_F(OneTimeCodesTest, ATypedScanSpendsAnAdmissionOnlyOnAnAccount) {
  const std::string prefixed = add("mfa-gh");
  add("github");
  next_second();
  const std::vector<std::string> scan = {"gh", "mfa-gh"};
  auto found = generate_mfa_code_for_first_alias(scan);
  ASSERT_TRUE(found.ok()) << found.error_text();
  EXPECT_EQ(found->alias_index, 1u);
  EXPECT_EQ(found->code, expected_code());
  EXPECT_EQ(generate_mfa_code_for_first_alias(scan).error_text(), kRateLimited);

  next_second();
  for (const std::string typed : {"g", "gi", "git", "gith", "githu"}) {
    const std::vector<std::string> partial = {typed, "mfa-" + typed};
    EXPECT_EQ(generate_mfa_code_for_first_alias(partial).error_text(),
              "No MFA account with alias 'mfa-" + typed + "'");
  }
  const std::vector<std::string> whole = {"github", "mfa-github"};
  found = generate_mfa_code_for_first_alias(whole);
  ASSERT_TRUE(found.ok()) << "the partial scans spent the second: " << found.error_text();
  EXPECT_EQ(found->alias_index, 0u);
  EXPECT_EQ(generate_mfa_code_for_first_alias(whole).error_text(), kRateLimited);
  EXPECT_EQ(generate_mfa_code_for_first_alias(std::vector<std::string>{"nope"}).error_text(),
            "No MFA account with alias 'nope'")
      << "an unknown alias is told apart from a refused one";

  next_second();
  ok("vault_lock");
  EXPECT_EQ(generate_mfa_code_for_first_alias(scan).error_text(), "Vault is locked");
  unlock_with_pin();
  EXPECT_TRUE(generate_mfa_code_for_first_alias(scan).ok()) << "the locked scan was not admitted";
  EXPECT_EQ(column("SELECT usage_count FROM mfa_accounts ORDER BY alias"),
            (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(column("SELECT COUNT(*) FROM analytics_events WHERE source_id = 'mfa:" + prefixed + "'"),
            std::vector<std::string>{"2"});
}

TEST_F(OneTimeCodesTest, TheLockDecidesWhichPathGivesACode) {
  const std::string uuid = add("github");
  ok("vault_lock");
  EXPECT_EQ(generate_mfa_code_for_alias("github").error_text(), "Vault is locked");
  EXPECT_EQ(error_of("mfa_generate_code", {{"uuid", uuid}}), "Vault is locked");
  EXPECT_EQ(column("SELECT COUNT(*) FROM analytics_events"), std::vector<std::string>{"0"});
  // The user's opt-out of the menu's PIN lets the menu's path through; the typed trigger stays shut.
  ASSERT_TRUE(database::write_preference("vault_magic_menu_require_pin", "false").ok());
  EXPECT_EQ(generate_mfa_code_for_alias("github").error_text(), "Vault is locked");
  EXPECT_EQ(ok("mfa_generate_code", {{"uuid", uuid}}), Json(expected_code()));
}

TEST_F(OneTimeCodesTest, TheClockCommandsAnswerFromTheLocalClock) {
  EXPECT_EQ(ok("mfa_get_remaining_seconds"), Json(30));  // each test starts on a whole hour
  clock_->advance(29s);
  EXPECT_EQ(ok("mfa_get_remaining_seconds"), Json(1));
  EXPECT_EQ(ok("mfa_sync_time"), Json(0));
}

}  // namespace
}  // namespace tavrelo::mfa::testing
