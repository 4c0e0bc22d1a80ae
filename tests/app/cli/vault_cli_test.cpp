#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/connection.h"
#include "support/file_text.h"
#include "support/sim_program_fixture.h"

// The vault from outside: every `tavrelo invoke` run starts locked, while the unlock limiter's
// count lives in the data folder and holds across runs; `tavrelo sim` keeps one unlocked run.
namespace tavrelo::testing {
namespace {

using nlohmann::json;

constexpr std::string_view kStart = "2026-02-01T09:00:00Z";
constexpr std::string_view kTooMany = "Too many unsuccessful unlock attempts. Try again later.\n";

class VaultCli : public SimProgramTest {
 protected:
  VaultCli() { program_.set_env("TZ", "UTC"); }

  ProgramOutput run(const std::string& command, const json& args, std::string_view now = kStart) {
    return program_.run(
        {"invoke", command, args.dump(), "--data-dir", data_.string(), "--now", std::string(now)});
  }
  std::string answer(const std::string& command, const json& args = json::object(),
                     std::string_view now = kStart) {
    const auto output = run(command, args, now);
    EXPECT_EQ(output.exit_code, 0) << command << ": " << output.err;
    return output.out;
  }
  std::string error(const std::string& command, const json& args = json::object(),
                    std::string_view now = kStart) {
    const auto output = run(command, args, now);
    EXPECT_EQ(output.exit_code, 1) << command << " answered " << output.out;
    return output.err;
  }
  // The database file with its write-ahead log.
  std::string stored_bytes() { return file_text(data_ / "tavrelo.db") + file_text(data_ / "tavrelo.db-wal"); }
  std::vector<std::string> column(const std::string& sql) {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    EXPECT_TRUE(connection.ok());
    if (!connection) return {};
    auto statement = connection->prepare(sql);
    EXPECT_TRUE(statement.ok()) << sql;
    if (!statement) return {};
    std::vector<std::string> values;
    while (statement->step().value_or(false)) values.push_back(statement->column_text(0));
    return values;
  }
};

TEST_F(VaultCli, EachRunStartsLockedAndTheLimiterHoldsAcrossRuns) {
  EXPECT_EQ(answer("vault_get_lock_state"),
            R"({"has_pin":false,"is_unlocked":false,"is_biometric_enabled":false})"
            "\n");
  EXPECT_EQ(error("vault_set_pin", {{"pin", "123"}}), "Vault PIN must contain at least 4 characters\n");
  EXPECT_EQ(answer("vault_set_pin", {{"pin", "739182"}}), "null\n");
  EXPECT_EQ(answer("vault_is_unlocked"), "false\n");
  EXPECT_EQ(error("vault_set_pin", {{"pin", "1357"}}), "Current Master PIN is required to change the PIN\n");
  EXPECT_EQ(error("vault_get_accounts_paginated"), "Vault is locked\n");
  EXPECT_EQ(error("vault_unlock_with_biometric"), "Biometric unlock is disabled in Vault settings\n");
  EXPECT_EQ(answer("vault_check_biometric_available"), "\"unsupported\"\n");
  for (int attempt = 0; attempt < 5; ++attempt)
    EXPECT_EQ(answer("vault_unlock", {{"pin", "0000"}}), "false\n");
  EXPECT_EQ(error("vault_unlock", {{"pin", "739182"}}, "2026-02-01T09:00:20Z"), kTooMany);
  EXPECT_EQ(
      error("vault_set_biometric_enabled", {{"enabled", true}, {"pin", "739182"}}, "2026-02-01T09:00:20Z"),
      kTooMany);
  EXPECT_EQ(answer("vault_unlock", {{"pin", "739182"}}, "2026-02-01T09:00:40Z"), "true\n");
  // No PIN is ever stored, and the PIN rows keep their form.
  for (const auto& value : column("SELECT value FROM preferences WHERE key LIKE 'vault_pin_v1_%'"))
    EXPECT_EQ(value.size(), 44u) << value;
  EXPECT_EQ(stored_bytes().find("739182"), std::string::npos);
  EXPECT_EQ(file_text(data_ / "logs" / "tavrelo.log").find("739182"), std::string::npos);
}

// Every run is a fresh process: the growing lockout comes from the data folder alone.
TEST_F(VaultCli, ASecondLockoutLastsLongerInLaterRuns) {
  answer("vault_set_pin", {{"pin", "739182"}});
  for (const std::string_view now : {kStart, std::string_view("2026-02-01T09:00:40Z")})
    for (int attempt = 0; attempt < 5; ++attempt)
      EXPECT_EQ(answer("vault_unlock", {{"pin", "0000"}}, now), "false\n");
  EXPECT_EQ(error("vault_unlock", {{"pin", "739182"}}, "2026-02-01T09:01:30Z"), kTooMany);
  EXPECT_EQ(answer("vault_unlock", {{"pin", "739182"}}, "2026-02-01T09:01:50Z"), "true\n");
}

TEST_F(VaultCli, TheClockAndGeneratorCommandsNeedNoUnlock) {
  // The clock runs on from --now while the program starts.
  const int remaining = std::stoi(answer("mfa_get_remaining_seconds", json::object(), "2026-02-01T09:00:05Z"));
  EXPECT_LE(remaining, 25);
  EXPECT_GE(remaining, 1);
  EXPECT_EQ(answer("mfa_sync_time"), "0\n");
  const json pin{
      {"mode", "pin"}, {"uppercase", true}, {"lowercase", true}, {"numbers", true}, {"symbols", true}};
  EXPECT_EQ(answer("vault_generate_password", {{"options", pin}}).size(), 6u + 3u);  // quotes and line end
  json long_pin = pin;
  long_pin["length"] = 13;
  EXPECT_EQ(error("vault_generate_password", {{"options", long_pin}}),
            "PIN length must be between 4 and 12\n");
  // Records are read before the vault is asked: their errors name the record.
  EXPECT_EQ(
      error("vault_add_account", {{"request", json::parse(R"(["a",null,"n",1.0,null,null,0,0,false,{}])")}}),
      "invalid args `request` for command `vault_add_account`: invalid type: floating point `1.0`, expected "
      "i32\n");
  EXPECT_EQ(error("vault_update_account",
                  {{"request", json::parse(R"(["u","a",null,"n",1,null,null,0,0,false])")}}),
            "invalid args `request` for command `vault_update_account`: invalid length 10, expected struct "
            "VaultUpdateRequest with 11 elements\n");
}

// One `tavrelo sim` run unlocks, adds accounts and uses a code; what it stored is read back.
TEST_F(VaultCli, ASimRunKeepsTheVaultOpenAndStoresOnlyProtectedSecrets) {
  answer("vault_set_pin", {{"pin", "739182"}});
  const std::string script =
      "invoke vault_unlock {\"pin\":\"739182\"}\n"
      "invoke vault_add_account {\"request\":{\"alias\":\"bank\",\"account_name\":\"me\",\"cipher_type\":1,"
      "\"uri_match_type\":0,\"reprompt\":0,\"is_favorite\":true,\"payload\":{\"password\":\"Pa55-word\"}}}\n"
      "invoke mfa_add_account {\"request\":{\"alias\":\"github\",\"account_name\":\"me\","
      "\"secret_key\":\"JBSWY3DPEHPK3PXP\"}}\n";
  sim(script);
  EXPECT_EQ(column("SELECT alias FROM mfa_accounts ORDER BY alias"),
            (std::vector<std::string>{"bank", "github"}));
  const auto uuid = column("SELECT uuid FROM mfa_accounts WHERE alias = 'github'").at(0);
  sim("invoke vault_unlock {\"pin\":\"739182\"}\ninvoke mfa_generate_code {\"uuid\":\"" + uuid + "\"}\n");
  EXPECT_EQ(column("SELECT usage_count FROM mfa_accounts WHERE alias = 'github'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(column("SELECT source_id FROM analytics_events WHERE action = 'mfa_triggered'"),
            std::vector<std::string>{"mfa:" + uuid});
  for (const auto& value : column("SELECT value FROM preferences WHERE key LIKE 'mfa_secret_%' OR key LIKE "
                                  "'vault_payload_%'"))
    EXPECT_TRUE(value.empty() || value.starts_with("dpapi:")) << value;
  const std::string database = stored_bytes();
  EXPECT_EQ(database.find("Pa55-word"), std::string::npos);
  EXPECT_EQ(database.find("JBSWY3DPEHPK3PXP"), std::string::npos);
  EXPECT_EQ(file_text(data_ / "logs" / "tavrelo.log").find("JBSWY3DPEHPK3PXP"), std::string::npos);
}

// A failed update puts the previous payload back; the menu's stored opt-out lets a locked run list.
TEST_F(VaultCli, AFailedUpdateKeepsThePreviousPayload) {
  answer("vault_set_pin", {{"pin", "739182"}});
  const auto account = [](const std::string& alias, const json& payload) {
    return json{{"alias", alias}, {"account_name", "me"}, {"cipher_type", 1},  {"uri_match_type", 0},
                {"reprompt", 0},  {"is_favorite", false}, {"payload", payload}};
  };
  sim("invoke vault_unlock {\"pin\":\"739182\"}\n"
      "invoke vault_add_account " +
      json{{"request", account("bank", json::object())}}.dump() + "\n" + "invoke vault_add_account " +
      json{{"request", account("shop", {{"password", "S3cret!"}})}}.dump() + "\n" +
      "invoke set_preference {\"key\":\"vault_magic_menu_require_pin\",\"value\":\"false\"}\n");
  const auto shop = column("SELECT uuid FROM mfa_accounts WHERE alias = 'shop'").at(0);
  json clash = account("bank", json::object());
  clash["uuid"] = shop;
  const auto failed = program_.run({"sim", "--data-dir", data_.string()},
                                   "invoke vault_unlock {\"pin\":\"739182\"}\n"
                                   "invoke vault_update_account " +
                                       json{{"request", clash}}.dump() + "\n");
  EXPECT_NE(failed.exit_code, 0);
  EXPECT_NE(failed.err.find("Failed to update Vault account: "), std::string::npos) << failed.err;

  // Read back by a locked run: the stored "false" lets the menu's list through.
  const json accounts = json::parse(answer("vault_get_accounts"));
  ASSERT_EQ(accounts.size(), 2u);
  for (const auto& summary : accounts) {
    EXPECT_EQ(summary["has_password"], summary["alias"] == "shop") << summary.dump();
    EXPECT_EQ(summary["is_healthy"], true);
  }
  EXPECT_EQ(column("SELECT alias FROM mfa_accounts ORDER BY alias"),
            (std::vector<std::string>{"bank", "shop"}));
  // Pages may neither turn the PIN back on while locked nor touch the vault's own rows.
  EXPECT_EQ(error("set_preference", {{"key", "vault_magic_menu_require_pin"}, {"value", "true"}}),
            "Vault is locked\n");
  EXPECT_EQ(error("set_preference", {{"key", "vault_unlock_limiter"}, {"value", "{}"}}),
            "Preference vault_unlock_limiter is managed by the vault\n");
}

}  // namespace
}  // namespace tavrelo::testing
