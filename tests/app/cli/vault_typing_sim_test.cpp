#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/connection.h"
#include "mfa/codes/totp.h"
#include "support/file_text.h"
#include "support/sim_program_fixture.h"

// The vault's codes and passwords reaching an application, from outside: one `tavrelo sim` run
// per script, each starting locked at a fixed time, so that the expected code is known.
namespace tavrelo::testing {
namespace {

using nlohmann::json;

constexpr std::string_view kTypingPin = "739182";
constexpr std::string_view kTypingSecret = "JBSWY3DPEHPK3PXP";
constexpr std::string_view kTypingStart = "2026-02-01T09:00:00Z";
constexpr std::int64_t kTypingStartUnix = 1769936400;

class VaultTypingSim : public SimProgramTest {
 protected:
  VaultTypingSim() { program_.set_env("TZ", "UTC"); }

  void SetUp() override {
    invoke("vault_set_pin", {{"pin", kTypingPin}});
    sim(unlock_line() + "invoke mfa_add_account " +
        json{{"request", {{"alias", "github"}, {"account_name", "me"}, {"secret_key", kTypingSecret}}}}
            .dump() +
        "\n" + "invoke vault_add_account " +
        json{{"request",
              {{"alias", "bank"},
               {"account_name", "me"},
               {"username", "ann"},
               {"cipher_type", 1},
               {"uri_match_type", 0},
               {"reprompt", 0},
               {"is_favorite", false},
               {"payload", {{"password", "Pa55"}}}}}}
            .dump() +
        "\n");
    github_ = uuid_of("github");
    bank_ = uuid_of("bank");
  }

  static std::string unlock_line() {
    return "invoke vault_unlock " + json{{"pin", kTypingPin}}.dump() + "\n";
  }
  static std::string code() { return *mfa::totp_code_at(kTypingSecret, kTypingStartUnix); }
  static std::string uuid_argument(const std::string& uuid) { return json{{"uuid", uuid}}.dump(); }

  // The script at the fixed start time; the text the focused application holds at its end.
  std::string run_at_start(const std::string& script) {
    const auto output =
        program_.run({"sim", "--data-dir", data_.string(), "--now", std::string(kTypingStart)}, script);
    EXPECT_EQ(output.exit_code, 0) << output.err;
    return output.out;
  }

  std::vector<std::string> column(const std::string& sql) {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    if (!connection) return {"cannot open"};
    auto statement = connection->prepare(sql);
    if (!statement) return {"cannot prepare"};
    std::vector<std::string> values;
    while (statement->step().value_or(false)) values.push_back(statement->column_text(0));
    return values;
  }
  std::string uuid_of(const std::string& alias) {
    const auto found = column("SELECT uuid FROM mfa_accounts WHERE alias = '" + alias + "'");
    return found.empty() ? "" : found[0];
  }
  std::string usage_of(const std::string& alias) {
    const auto found = column("SELECT usage_count FROM mfa_accounts WHERE alias = '" + alias + "'");
    return found.empty() ? "" : found[0];
  }

  std::string github_;
  std::string bank_;
};

// Typed at a person's pace, every key after the marker is a scan of a partial alias; none of them
// may spend the one-per-second admission that the whole alias needs.
TEST_F(VaultTypingSim, ATypedAliasBecomesTheCodeOnlyWhileTheVaultIsUnlocked) {
  EXPECT_EQ(run_at_start("app notepad.exe\nspeed 100\ntype Code: MFA-GitHub\n"), "Code: MFA-GitHub");
  EXPECT_EQ(usage_of("github"), "0");
  struct Pace {
    int ms_per_key;
    std::string trailing;
  };
  for (const Pace& pace : {Pace{200, ""}, Pace{100, ""}, Pace{50, ""}, Pace{100, " "}}) {
    SCOPED_TRACE(std::to_string(pace.ms_per_key) + " ms a key, trailing '" + pace.trailing + "'");
    const std::string typed = run_at_start(unlock_line() + "app notepad.exe\nspeed " +
                                           std::to_string(pace.ms_per_key) + "\ntype Code: MFA-GitHub" +
                                           pace.trailing + "\n");
    // A trailing space is erased with the alias when the scan that matched had already seen it.
    EXPECT_TRUE(typed == "Code: " + code() || typed == "Code: " + code() + pace.trailing) << typed;
  }
  EXPECT_EQ(usage_of("github"), "4") << "one code per typed alias";
  EXPECT_EQ(column("SELECT DISTINCT surface FROM analytics_events WHERE action = 'mfa_triggered'"),
            std::vector<std::string>{"main_window"});
}

TEST_F(VaultTypingSim, TheMenuTypesTheCodeOrTheLoginIntoTheApplicationUnderIt) {
  const std::string opened = unlock_line() + "app notepad.exe\ntype Code: \nshortcut ctrl+shift+m\n";
  EXPECT_EQ(run_at_start(opened + "invoke insert_mfa_code " + uuid_argument(github_) + "\n"),
            "Code: " + code());
  EXPECT_EQ(usage_of("github"), "1");
  // A password-only account: user, Tab, password, and no Enter.
  EXPECT_EQ(run_at_start(opened + "invoke insert_mfa_code " + uuid_argument(bank_) + "\n"),
            "Code: ann\tPa55");
  EXPECT_EQ(run_at_start(opened + "invoke vault_autofill " +
                         json{{"uuid", bank_}, {"autoSubmit", true}}.dump() + "\n"),
            "Code: ann\tPa55\n");
  // Locked, the menu's insertion fails before anything is hidden or typed, and the run with it.
  const auto locked = program_.run(
      {"sim", "--data-dir", data_.string(), "--now", std::string(kTypingStart)},
      "app notepad.exe\nshortcut ctrl+shift+m\ninvoke insert_mfa_code " + uuid_argument(github_) + "\n");
  EXPECT_NE(locked.exit_code, 0);
  EXPECT_NE(locked.err.find("Vault is locked"), std::string::npos) << locked.err;
  EXPECT_EQ(usage_of("github"), "1");
  // An unknown account has neither a code nor a password.
  const std::string ghost = "00000000-0000-4000-8000-000000000009";
  const auto none =
      program_.run({"invoke", "insert_mfa_code", uuid_argument(ghost), "--data-dir", data_.string()});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.err, "No credentials or TOTP secret found for uuid: " + ghost + "\n");
}

TEST_F(VaultTypingSim, ACopiedPasswordPastesButNeverEntersTheHistory) {
  EXPECT_EQ(run_at_start(unlock_line() + "app notepad.exe\nclip before\ninvoke vault_copy_password " +
                         uuid_argument(bank_) + "\nkey ctrl+v\n"),
            "Pa55");
  // A typed password trigger leaves the password on the clipboard too, only when unlocked.
  const std::string typed =
      run_at_start(unlock_line() + "app notepad.exe\ntype !pwd16\nwait 1000\nkey ctrl+v\n");
  ASSERT_EQ(typed.size(), 32u) << typed;
  EXPECT_EQ(typed.substr(0, 16), typed.substr(16));
  const std::string locked =
      run_at_start("app notepad.exe\nclip before\ntype !pwd16\nwait 1000\nkey ctrl+v\n");
  EXPECT_EQ(locked.size(), 16u + 6u) << locked;
  EXPECT_TRUE(locked.ends_with("before")) << locked;

  const std::string history = invoke("get_clipboard_history", {{"includeImages", false}});
  EXPECT_NE(history.find("before"), std::string::npos);
  EXPECT_EQ(history.find("Pa55"), std::string::npos);
  EXPECT_EQ(history.find(typed.substr(0, 16)), std::string::npos);
  const std::string log = file_text(data_ / "logs" / "tavrelo.log");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.find("Pa55"), std::string::npos);
  EXPECT_EQ(log.find(typed.substr(0, 16)), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::testing
