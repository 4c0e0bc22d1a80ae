#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "mfa/accounts/secret_entries.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

using namespace std::chrono_literals;

class MfaStatisticsTest : public VaultTest {
 protected:
  void SetUp() override {
    VaultTest::SetUp();
    open_vault();
  }
  std::string add_vault(const std::string& alias, Json payload, Json changes = Json::object()) {
    clock_->advance(1s);
    Json request{{"alias", alias},
                 {"account_name", alias + "@example"},
                 {"cipher_type", 1},
                 {"uri_match_type", 0},
                 {"reprompt", 0},
                 {"is_favorite", false},
                 {"payload", std::move(payload)}};
    request.update(changes);
    return ok("vault_add_account", {{"request", request}}).value("uuid", "");
  }
  std::string add_otp(const std::string& alias, std::optional<std::string> issuer) {
    clock_->advance(1s);
    Json request{{"alias", alias}, {"account_name", alias + "@example"}, {"secret_key", "JBSWY3DPEHPK3PXP"}};
    if (issuer) request["issuer"] = *issuer;
    return ok("mfa_add_account", {{"request", request}}).value("uuid", "");
  }
  void use_code(const std::string& uuid) {
    next_second();
    ok("mfa_generate_code", {{"uuid", uuid}});
  }
  Json statistics(Json range) { return ok("mfa_get_statistics", {{"range", std::move(range)}}); }
};

TEST_F(MfaStatisticsTest, AnEmptyVaultCountsNothing) {
  EXPECT_EQ(
      statistics("all").dump(),
      R"({"totalAccounts":0,"passwordAccounts":0,"mfaAccounts":0,"passwordOnlyAccounts":0,"mfaOnlyAccounts":0,)"
      R"("passwordAndMfaAccounts":0,"unprotectedAccounts":0,"favoriteAccounts":0,"trashedAccounts":0,)"
      R"("notesAccounts":0,"customFieldAccounts":0,"passwordHistoryAccounts":0,"totalMfaTriggers":0,)"
      R"("totalEnabledAccounts":0,"accountTriggerRanking":[],"providerBreakdown":{},"methodCounts":{}})");
}

TEST_F(MfaStatisticsTest, CountsProtectionAndRanksCodeUsesInThePeriod) {
  const std::string bank = add_vault("bank", {{"password", "pw"}, {"totp_secret", "JBSWY3DPEHPK3PXP"}},
                                     {{"issuer", "Bank"}, {"is_favorite", true}});
  add_vault("notes",
            {{"password", "pw"},
             {"notes", "n"},
             {"custom_fields", {{{"name", "pin"}, {"value_encrypted", "1"}, {"field_type", "text"}}}},
             {"password_history", {{{"password_encrypted", "old"}, {"changed_at", 1}}}}});
  add_vault("bare", {{"password", nullptr}});
  const std::string github = add_otp("github", "GitHub");
  const std::string plain = add_otp("plain", std::nullopt);
  ASSERT_TRUE(clear_totp_secret(plain).ok());  // still a one-time-password account: it has no payload at all
  const std::string gone = add_otp("gone", "Gone");
  use_code(gone);
  ok("vault_trash_account", {{"uuid", gone}});

  use_code(github);  // eight days before the others
  clock_->advance(std::chrono::hours(24 * 8));
  use_code(github);
  use_code(bank);
  use_code(github);

  const Json week = statistics("days7");
  EXPECT_EQ(week.at("totalAccounts"), 5);
  EXPECT_EQ(week.at("trashedAccounts"), 1);
  EXPECT_EQ(week.at("favoriteAccounts"), 1);
  EXPECT_EQ(week.at("passwordAccounts"), 2);
  EXPECT_EQ(week.at("passwordAndMfaAccounts"), 1);
  EXPECT_EQ(week.at("passwordOnlyAccounts"), 1);
  EXPECT_EQ(week.at("mfaOnlyAccounts"), 2);
  EXPECT_EQ(week.at("unprotectedAccounts"), 1);
  EXPECT_EQ(week.at("mfaAccounts"), 3);
  EXPECT_EQ(week.at("totalEnabledAccounts"), 3);
  EXPECT_EQ(week.at("notesAccounts"), 1);
  EXPECT_EQ(week.at("customFieldAccounts"), 1);
  EXPECT_EQ(week.at("passwordHistoryAccounts"), 1);
  EXPECT_EQ(week.at("totalMfaTriggers"), 3);
  ASSERT_EQ(week.at("accountTriggerRanking").size(), 3u);
  EXPECT_EQ(week.at("accountTriggerRanking").at(0).dump(), Json({{"uuid", github},
                                                                 {"alias", "github"},
                                                                 {"accountName", "github@example"},
                                                                 {"issuer", "GitHub"},
                                                                 {"triggerCount", 2}})
                                                               .dump());
  EXPECT_EQ(week.at("accountTriggerRanking").at(1).at("alias"), "bank");
  EXPECT_EQ(week.at("accountTriggerRanking").at(2).at("triggerCount"), 0) << "ranked with no use";
  EXPECT_EQ(week.at("providerBreakdown"), Json({{"Bank", 1}, {"GitHub", 1}, {"Other", 1}}));
  EXPECT_EQ(week.at("methodCounts"), Json({{"TOTP", 3}}));

  const Json all = statistics("all");
  EXPECT_EQ(all.at("totalMfaTriggers"), 4) << "the trashed account's use never counts";
  EXPECT_EQ(all.at("accountTriggerRanking").at(0).at("triggerCount"), 3);
  EXPECT_EQ(statistics(Json{{"days30", nullptr}}), statistics("days30"));
  EXPECT_NE(error_of("mfa_get_statistics", {{"range", "month"}}).find("unknown variant `month`"),
            std::string::npos);
}

}  // namespace
}  // namespace tavrelo::mfa::testing
