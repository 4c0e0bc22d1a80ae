#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "database/preference_store.h"
#include "mfa/accounts/secret_entries.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

using namespace std::chrono_literals;

Json add_request(const std::string& alias, Json payload = Json{{"password", "pw"}}) {
  return Json{{"alias", alias},
              {"account_name", alias + "@mail.example"},
              {"cipher_type", 1},
              {"uri_match_type", 0},
              {"reprompt", 0},
              {"is_favorite", false},
              {"payload", std::move(payload)}};
}

class VaultAccountsTest : public VaultTest {
 protected:
  void SetUp() override {
    VaultTest::SetUp();
    open_vault();
  }
  // Adds an account a second after the previous one; its uuid.
  std::string add(const std::string& alias, Json request_changes = Json::object()) {
    clock_->advance(1s);
    Json request = add_request(alias);
    request.update(request_changes);
    const Json summary = ok("vault_add_account", {{"request", request}});
    return summary.value("uuid", "");
  }
  Json update_request(const std::string& uuid, const std::string& alias, Json payload) {
    Json request = Json{{"uuid", uuid}};
    request.update(add_request(alias, std::move(payload)));
    return request;
  }
  std::vector<std::string> aliases_of(const Json& items) {
    std::vector<std::string> aliases;
    for (const auto& item : items) aliases.push_back(item.at("alias").get<std::string>());
    return aliases;
  }
  std::size_t payload_rows() {
    return std::stoul(column("SELECT COUNT(*) FROM preferences WHERE key LIKE 'vault_payload_%'").at(0));
  }
};

TEST_F(VaultAccountsTest, AddingStoresTheRowAndTheProtectedPayloadAndAnnouncesIt) {
  Json request = add_request("Bank", Json{{"password", "s3cret"}, {"totp_secret", nullptr}});
  request["url"] = "https://bank.example";
  const Json summary = ok("vault_add_account", {{"request", request}});
  const std::string uuid = summary.at("uuid");
  EXPECT_EQ(uuid.size(), 36u);
  EXPECT_EQ(summary.dump(), Json({{"uuid", uuid},
                                  {"alias", "Bank"},
                                  {"issuer", nullptr},
                                  {"account_name", "Bank@mail.example"},
                                  {"cipher_type", 1},
                                  {"username", nullptr},
                                  {"url", "https://bank.example"},
                                  {"uri_match_type", 0},
                                  {"has_password", true},
                                  {"has_mfa", false},
                                  {"is_favorite", false},
                                  {"reprompt", 0},
                                  {"usage_count", 0},
                                  {"last_used_at", nullptr},
                                  {"created_at", summary.at("created_at")},
                                  {"is_healthy", true},
                                  {"is_trashed", false}})
                                .dump());
  EXPECT_EQ(column("SELECT created_at FROM mfa_accounts WHERE uuid = ?1", {uuid}),
            std::vector<std::string>{summary.at("created_at").dump()});
  EXPECT_EQ(column("SELECT issuer FROM mfa_accounts"), std::vector<std::string>{"NULL"});
  const std::string stored = stored_preference(vault_payload_key(uuid));
  EXPECT_TRUE(stored.starts_with("dpapi:"));
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);
  EXPECT_EQ(events_.names(), (std::vector<std::string>{"mfa-accounts-updated", "cache:invalidated"}));
  EXPECT_EQ(events_.payloads_of("cache:invalidated"), (std::vector<Json>{Json{{"surface", "mfa"}}}));
}

TEST_F(VaultAccountsTest, AnAliasInAnyCaseIsTakenEvenFromTheTrash) {
  const std::string bank = add("bank");
  ok("vault_trash_account", {{"uuid", bank}});
  events_.clear();
  EXPECT_EQ(error_of("vault_add_account", {{"request", add_request("Bank")}}), "Alias 'Bank' already exists");
  EXPECT_EQ(payload_rows(), 1u) << "nothing was written";
  EXPECT_EQ(events_.names(), std::vector<std::string>{});
  EXPECT_EQ(error_of("vault_add_account", {{"request", {{"alias", "x"}}}}).rfind("invalid args `request`", 0),
            0u);
}

TEST_F(VaultAccountsTest, AFailedInsertEmptiesThePayloadItWrote) {
  execute_sql(
      "CREATE TRIGGER refuse BEFORE INSERT ON mfa_accounts BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  EXPECT_EQ(error_of("vault_add_account", {{"request", add_request("Mail")}}),
            "Failed to insert Vault account: disk full");
  EXPECT_EQ(column("SELECT value FROM preferences WHERE key LIKE 'vault_payload_%'"),
            std::vector<std::string>{""});
}

TEST_F(VaultAccountsTest, AFailedUpdatePutsThePreviousPayloadBackExactly) {
  const std::string bank = add("bank");
  add("mail");
  const std::string before = stored_preference(vault_payload_key(bank));
  // Only the exact alias clashes: another letter case of its own alias is fine.
  EXPECT_EQ(ok("vault_update_account", {{"request", update_request(bank, "BANK", {{"password", "new"}})}}),
            Json(nullptr));
  const std::string renamed = stored_preference(vault_payload_key(bank));
  EXPECT_NE(renamed, before);
  const std::string clash =
      error_of("vault_update_account", {{"request", update_request(bank, "mail", Json::object())}});
  EXPECT_EQ(clash, "Failed to update Vault account: UNIQUE constraint failed: mfa_accounts.alias");
  EXPECT_EQ(stored_preference(vault_payload_key(bank)), renamed);
  EXPECT_EQ(load_vault_payload(bank)->password, "new");
  // A payload that cannot be read now is kept as well.
  ASSERT_TRUE(database::write_preference(vault_payload_key(bank), "dpapi:AAAA").ok());
  error_of("vault_update_account", {{"request", update_request(bank, "mail", Json::object())}});
  EXPECT_EQ(stored_preference(vault_payload_key(bank)), "dpapi:AAAA");
  // An unknown account: not found, and an empty entry under its uuid.
  const std::string ghost = "00000000-0000-4000-8000-000000000000";
  EXPECT_EQ(error_of("vault_update_account", {{"request", update_request(ghost, "ghost", Json::object())}}),
            "Vault account with uuid '" + ghost + "' not found");
  EXPECT_EQ(stored_preference(vault_payload_key(ghost)), "");
  // Without protection nothing changes at all.
  protection_->available = false;
  EXPECT_EQ(error_of("vault_update_account", {{"request", update_request(bank, "other", Json::object())}}),
            "OS Credential Manager is unavailable or locked");
  EXPECT_EQ(column("SELECT alias FROM mfa_accounts WHERE uuid = ?1", {bank}),
            std::vector<std::string>{"BANK"});
}

TEST_F(VaultAccountsTest, TrashRestoreAndPurgeFollowTheThirtyDays) {
  const std::string old_one = add("old");
  const std::string young = add("young");
  const std::string kept = add("kept");
  ASSERT_TRUE(store_totp_secret(old_one, "JBSWY3DPEHPK3PXP").ok());
  EXPECT_EQ(error_of("vault_trash_account", {{"uuid", "nope"}}), "Vault account with uuid 'nope' not found");
  ok("vault_trash_account", {{"uuid", old_one}});
  clock_->advance(1s);
  ok("vault_trash_account", {{"uuid", young}});
  ok("vault_restore_account", {{"uuid", kept}});  // not in the trash: fine
  events_.clear();
  clock_->advance(std::chrono::seconds(2'592'000 - 1));
  EXPECT_EQ(ok("vault_purge_trash"), Json(1));
  EXPECT_EQ(column("SELECT alias FROM mfa_accounts ORDER BY alias"),
            (std::vector<std::string>{"kept", "young"}));
  EXPECT_EQ(stored_preference(vault_payload_key(old_one)), "");
  EXPECT_EQ(stored_preference(totp_secret_key(old_one)), "");
  EXPECT_EQ(events_.names(), std::vector<std::string>{}) << "the purge announces nothing";
  EXPECT_EQ(ok("vault_purge_trash"), Json(0));
  clock_->advance(1s);
  EXPECT_EQ(ok("vault_purge_trash"), Json(1));
}

TEST_F(VaultAccountsTest, PagesAreSearchedCountedAndOrdered) {
  for (int i = 0; i < 30; ++i)
    add("acct" + std::to_string(i), {{"url", "https://mail" + std::to_string(i) + ".example"}});
  add("fav", {{"is_favorite", true}, {"account_name", "someone"}});
  add("50% off", {{"account_name", "shop"}});
  add("5x0", {{"account_name", "x"}});
  const Json first = ok("vault_get_accounts_paginated", {{"search", " mail "}});
  EXPECT_EQ(first.at("items").size(), 24u);
  EXPECT_EQ(first.at("total_count"), 30);
  EXPECT_EQ(first.at("has_more"), true);
  EXPECT_EQ(first.at("page_offset"), 0);
  EXPECT_EQ(first.at("items").at(0).at("alias"), "acct29") << "newest first";
  const Json second = ok("vault_get_accounts_paginated", {{"search", "mail"}, {"limit", 24}, {"offset", 24}});
  EXPECT_EQ(second.at("items").size(), 6u);
  EXPECT_EQ(second.at("has_more"), false);
  const Json beyond = ok("vault_get_accounts_paginated", {{"search", "mail"}, {"offset", 40}});
  EXPECT_EQ(beyond.at("items").size(), 0u);
  EXPECT_EQ(beyond.at("total_count"), 30);
  EXPECT_EQ(aliases_of(ok("vault_get_accounts_paginated", {{"search", "50%"}}).at("items")),
            (std::vector<std::string>{"50% off"}));
  const Json everything = ok("vault_get_accounts_paginated", {{"search", "   "}, {"limit", 100}});
  EXPECT_EQ(everything.at("total_count"), 33);
  EXPECT_EQ(everything.at("items").at(0).at("alias"), "fav") << "favourites first";
  for (const auto& bad : {Json{{"limit", 0}}, Json{{"limit", 101}}, Json{{"offset", -1}}})
    EXPECT_EQ(error_of("vault_get_accounts_paginated", bad), "Invalid Vault pagination request")
        << bad.dump();
  ok("vault_lock");
  EXPECT_EQ(error_of("vault_get_accounts_paginated", {{"limit", 0}}), "Vault is locked");
}

TEST_F(VaultAccountsTest, FlagsComeFromTheSecrets) {
  add("empty", {{"payload", {{"password", nullptr}, {"totp_secret", nullptr}}}});
  const std::string broken = add("broken");
  ASSERT_TRUE(clear_vault_payload(broken).ok());
  ASSERT_TRUE(clear_totp_secret(broken).ok());
  add("otp", {{"payload", {{"totp_secret", "JBSWY3DPEHPK3PXP"}}}});
  const Json items = ok("vault_get_accounts_paginated").at("items");
  ASSERT_EQ(aliases_of(items), (std::vector<std::string>{"otp", "broken", "empty"}));
  auto flags = [](const Json& item) {
    return std::vector<bool>{item.at("has_password"), item.at("has_mfa"), item.at("is_healthy")};
  };
  EXPECT_EQ(flags(items[0]), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(flags(items[1]), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(flags(items[2]), (std::vector<bool>{false, false, true}));
}

TEST_F(VaultAccountsTest, TheFullListFollowsTheMenuSwitch) {
  const std::string gone = add("gone");
  add("here");
  ok("vault_trash_account", {{"uuid", gone}});
  const Json all = ok("vault_get_accounts");
  EXPECT_EQ(aliases_of(all), (std::vector<std::string>{"here", "gone"}));
  EXPECT_EQ(all.at(1).at("is_trashed"), true);
  ok("vault_lock");
  EXPECT_EQ(error_of("vault_get_accounts"), "Vault is locked");
  ASSERT_TRUE(database::write_preference("vault_magic_menu_require_pin", "False").ok());
  EXPECT_EQ(error_of("vault_get_accounts"), "Vault is locked");
  ASSERT_TRUE(database::write_preference("vault_magic_menu_require_pin", "false").ok());
  EXPECT_EQ(ok("vault_get_accounts").size(), 2u);
}

TEST_F(VaultAccountsTest, TheMenuStateReadsItsSwitchesAndTheLock) {
  EXPECT_EQ(ok("vault_magic_menu_get_state"), Json({{"is_enabled", true},
                                                    {"require_pin", true},
                                                    {"has_pin", true},
                                                    {"is_unlocked", true},
                                                    {"is_biometric_available", false},
                                                    {"is_biometric_enabled", false}}));
  ASSERT_TRUE(database::write_preference("vault_magic_menu_enabled", "false").ok());
  EXPECT_EQ(ok("vault_magic_menu_get_state").at("is_enabled"), false);
}

}  // namespace
}  // namespace tavrelo::mfa::testing
