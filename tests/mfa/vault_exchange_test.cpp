#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "commands/vault/vault_exchange_commands.h"
#include "database/preference_store.h"
#include "mfa/accounts/secret_entries.h"
#include "mfa/exchange/vault_import.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "utils/rfc3339.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kPinLockoutText = "Too many unsuccessful unlock attempts. Try again later.";

TEST(VaultImportRows, HeaderNamesMapToTheirFieldsTheLastColumnWinning) {
  using F = ImportField;
  struct Case {
    std::string name;
    CsvRecord header;
    std::vector<std::pair<F, std::size_t>> mapped;  // every other field has no column
  };
  const std::vector<Case> cases = {
      {"the browser layout",
       {"Name", "URL", "Username", "Password", "Note"},
       {{F::name, 0}, {F::url, 1}, {F::username, 2}, {F::password, 3}, {F::note, 4}}},
      {"blanks and underscores dropped", {" Login URL ", "TOTP_Secret"}, {{F::url, 0}, {F::totp, 1}}},
      {"the other spellings",
       {"Service Name", "login_url", "Email", "Pass", "Comments", "2FA"},
       {{F::name, 0}, {F::url, 1}, {F::username, 2}, {F::password, 3}, {F::note, 4}, {F::totp, 5}}},
      {"more spellings",
       {"title", "website", "login", "secret", "comment", "otp"},
       {{F::name, 0}, {F::url, 1}, {F::username, 2}, {F::password, 3}, {F::note, 4}, {F::totp, 5}}},
      {"the last of several columns",
       {"url", "uri", "site", "user", "notes"},
       {{F::url, 1}, {F::name, 2}, {F::username, 3}, {F::note, 4}}},
      {"unknown columns ignored", {"folder", "e-mail", "pass word"}, {{F::password, 2}}},
      {"a byte-order mark hides the first name",
       {"\xEF\xBB\xBFname", "url", "username", "password"},
       {{F::url, 1}, {F::username, 2}, {F::password, 3}}},
  };
  for (const Case& row : cases) {
    const CsvColumns columns = map_csv_header(row.header);
    CsvColumns expected;
    for (const auto& [field, index] : row.mapped) expected.index[static_cast<std::size_t>(field)] = index;
    EXPECT_EQ(columns.index, expected.index) << row.name;
  }
  EXPECT_FALSE(map_csv_header({"name", "note"}).recognised());
  EXPECT_TRUE(map_csv_header({"name", "email"}).recognised());
}

TEST(VaultImportRows, AliasesComeFromTheNameOrTheAddressHost) {
  struct Case {
    std::string name;
    std::optional<std::string> host;
    std::string alias;
  };
  const std::vector<Case> cases = {
      {"Mail", "other.example", "mail"},
      {"", "www.example.org", "example-org"},
      {"https://Login.Example.net/x", "login.example.net", "login-example-net"},
      {"http://nohost", std::nullopt, "http---nohost"},
      {"My Bank!", std::nullopt, "my-bank"},
      {"--\u00dcber  Caf\u00e9--", std::nullopt, "\u00fcber--caf\u00e9"},
      {"www.www.site.com", std::nullopt, "site-com"},
      {"\u0422\u0435\u0441\u0442 2\u00b2", std::nullopt, "\u0442\u0435\u0441\u0442-2\u00b2"},
      {"!!!", std::nullopt, "imported-login"},
      {"", std::nullopt, "imported-login"},
  };
  for (const Case& row : cases) EXPECT_EQ(imported_alias(row.name, row.host), row.alias) << row.name;
}

TEST(VaultImportRows, EachRowBecomesOneAccountRequest) {
  const CsvColumns columns = map_csv_header({"name", "url", "username", "password", "note", "totp"});
  struct Case {
    std::string name;
    CsvRecord row;
    std::string alias;
    std::optional<std::string> issuer;
    std::string account_name;
    std::optional<std::string> username;
    std::optional<std::string> url;
    std::optional<std::string> password;
    std::optional<std::string> notes;
    std::optional<std::string> totp;
  };
  const std::vector<Case> cases = {
      {"everything, trimmed but the password",
       {" Bank ", " https://bank.example/in ", " me ", " pw ", " hi ", " JBSW "},
       "bank",
       "Bank",
       "me",
       "me",
       "https://bank.example/in",
       " pw ",
       "hi",
       "JBSW"},
      {"a blank name takes the whole host",
       {"", "https://www.example.org/path", "carol", "", "", ""},
       "example-org",
       "www.example.org",
       "carol",
       "carol",
       "https://www.example.org/path",
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {"only a password",
       {"", "", "", "s3cret"},
       "imported-login",
       std::nullopt,
       "Account",
       std::nullopt,
       std::nullopt,
       "s3cret",
       std::nullopt,
       std::nullopt},
      {"the name is the account without a user",
       {"Shop", "shop.example", "", "x"},
       "shop",
       "Shop",
       "Shop",
       std::nullopt,
       "shop.example",
       "x",
       std::nullopt,
       std::nullopt},
      {"an address that does not parse",
       {"", "not a url", "", "x", "  ", "\t"},
       "imported-login",
       std::nullopt,
       "not a url",
       std::nullopt,
       "not a url",
       "x",
       std::nullopt,
       std::nullopt},
  };
  for (const Case& row : cases) {
    const auto request = vault_import_request(row.row, columns);
    ASSERT_TRUE(request) << row.name;
    EXPECT_EQ(request->alias, row.alias) << row.name;
    EXPECT_EQ(request->issuer, row.issuer) << row.name;
    EXPECT_EQ(request->account_name, row.account_name) << row.name;
    EXPECT_EQ(request->username, row.username) << row.name;
    EXPECT_EQ(request->url, row.url) << row.name;
    EXPECT_EQ(request->payload.password, row.password) << row.name;
    EXPECT_EQ(request->payload.notes, row.notes) << row.name;
    EXPECT_EQ(request->payload.totp_secret, row.totp) << row.name;
    EXPECT_EQ(request->cipher_type, 1) << row.name;
    EXPECT_FALSE(request->is_favorite) << row.name;
  }
  // A row naming nothing (a note, blank cells, a short row) is no account.
  EXPECT_FALSE(vault_import_request({"", " ", "\t", "", "a note", "JBSW"}, columns));
  EXPECT_FALSE(vault_import_request({""}, columns));
}

Json exchange_request(const std::string& alias, Json changes = Json::object()) {
  Json request{{"alias", alias}, {"account_name", alias}, {"cipher_type", 1},         {"uri_match_type", 0},
               {"reprompt", 0},  {"is_favorite", false},  {"payload", Json::object()}};
  request.update(changes);
  return request;
}

class VaultExchangeTest : public VaultTest {
 protected:
  void SetUp() override {
    VaultTest::SetUp();
    open_vault();
  }
  std::string add(const std::string& alias, Json changes = Json::object()) {
    clock_->advance(1s);
    return ok("vault_add_account", {{"request", exchange_request(alias, std::move(changes))}})
        .value("uuid", "");
  }
  std::string add_one_time_password(const std::string& alias, const std::string& issuer) {
    clock_->advance(1s);
    return ok("mfa_add_account", {{"request",
                                   {{"alias", alias},
                                    {"issuer", issuer},
                                    {"account_name", "octo"},
                                    {"secret_key", "JBSWY3DPEHPK3PXP"}}}})
        .value("uuid", "");
  }
  std::string export_text(const std::string& format) {
    return ok("vault_export", {{"format", format}, {"pin", kPin}}).get<std::string>();
  }
  Json import(const std::string& csv) { return ok("vault_import_google_csv", {{"csvContent", csv}}); }
  std::vector<std::string> aliases() { return column("SELECT alias FROM mfa_accounts ORDER BY rowid"); }
};

TEST_F(VaultExchangeTest, CsvExportWritesEveryAccountInListOrderWithItsSecrets) {
  EXPECT_EQ(export_text("csv"), "name,url,username,password,note,totp\r\n");
  add("bank", {{"issuer", "Bank & Co"},
               {"username", "me"},
               {"url", "https://bank.example/login"},
               {"is_favorite", true},
               {"payload", {{"password", "p,w\"1\nx"}, {"notes", "note"}}}});
  add_one_time_password("gh", "GitHub");
  const std::string plain = add("plain", {{"username", ""}, {"payload", {{"totp_secret", "KRSXG5A"}}}});
  ok("vault_trash_account", {{"uuid", plain}});
  EXPECT_EQ(export_text("CSV"),
            "name,url,username,password,note,totp\r\n"
            "Bank & Co,https://bank.example/login,me,\"p,w\"\"1\nx\",note,\r\n"
            "plain,,,,,KRSXG5A\r\n"
            "GitHub,,octo,,,JBSWY3DPEHPK3PXP\r\n");
}

TEST_F(VaultExchangeTest, JsonExportIsAPrettyDocumentWithTypedEntries) {
  clock_->advance(250ms);
  const std::string stamp = format_rfc3339(clock_->now());
  ASSERT_TRUE(stamp.ends_with(".250+00:00")) << stamp;
  EXPECT_EQ(export_text("json"), "{\n  \"version\": \"1.0\",\n  \"exported_at\": \"" + stamp +
                                     "\",\n  \"total_items\": 0,\n  \"items\": []\n}");

  const std::string bank =
      add("bank", {{"issuer", ""}, {"is_favorite", true}, {"payload", {{"password", "pw"}}}});
  const std::string gh = add_one_time_password("gh", "GitHub");
  const std::string text = export_text("Json");
  EXPECT_NE(text.find("\n  \"items\": [\n    {\n      \"uuid\": \"" + bank + "\",\n"), std::string::npos)
      << text;
  const Json document = Json::parse(text);
  EXPECT_EQ(document.at("total_items"), 2);
  const Json bank_entry = document.at("items").at(0);
  EXPECT_EQ(bank_entry.dump(), Json({{"uuid", bank},
                                     {"alias", "bank"},
                                     {"name", ""},
                                     {"username", "bank"},
                                     {"password", "pw"},
                                     {"url", nullptr},
                                     {"notes", nullptr},
                                     {"totp_secret", nullptr},
                                     {"cipher_type", 1},
                                     {"is_favorite", true},
                                     {"created_at", bank_entry.at("created_at")}})
                                   .dump());
  EXPECT_EQ(document.at("items").at(1).at("uuid"), gh);
  EXPECT_EQ(document.at("items").at(1).at("name"), "GitHub");
  EXPECT_EQ(document.at("items").at(1).at("totp_secret"), "JBSWY3DPEHPK3PXP");
  EXPECT_EQ(document.at("items").at(1).at("password"), nullptr);
}

TEST_F(VaultExchangeTest, ExportNeedsTheUnlockedVaultAndTheRightPinAsTyped) {
  EXPECT_EQ(error_of("vault_export", {{"format", "csv"}}), "Incorrect Master PIN");
  for (const std::string pin : {"0000", " 2468", "2468 ", "1111"})
    EXPECT_EQ(error_of("vault_export", {{"format", "csv"}, {"pin", pin}}), "Incorrect Master PIN") << pin;
  EXPECT_EQ(error_of("vault_export", {{"format", "csv"}, {"pin", "2469"}}), "Incorrect Master PIN");
  // The fifth wrong PIN started a lockout: the right one is not examined.
  EXPECT_EQ(error_of("vault_export", {{"format", "csv"}, {"pin", kPin}}), kPinLockoutText);
  clock_->advance(31s);
  EXPECT_EQ(error_of("vault_export", {{"format", "xml"}, {"pin", kPin}}), "Unsupported export format: xml");
  ok("vault_lock");
  EXPECT_EQ(error_of("vault_export", {{"format", "csv"}, {"pin", kPin}}), "Vault is locked");
}

TEST_F(VaultExchangeTest, AnUnreadableSecretEndsTheExportWithItsText) {
  const std::string uuid = add("bank", {{"payload", {{"password", "pw"}}}});
  ASSERT_TRUE(database::write_preference(vault_payload_key(uuid), "dpapi:AAAA").ok());
  EXPECT_EQ(error_of("vault_export", {{"format", "csv"}, {"pin", kPin}}),
            "OS Credential Manager is unavailable or locked");
  ASSERT_TRUE(clear_vault_payload(uuid).ok());
  add_one_time_password("gh", "GitHub");
  protection_->available = false;
  EXPECT_EQ(error_of("vault_export", {{"format", "json"}, {"pin", kPin}}),
            "OS Credential Manager is unavailable or locked");
}

TEST_F(VaultExchangeTest, ImportCreatesOneAccountPerRowWithUniqueAliases) {
  add("mail2");
  events_.clear();
  const Json result = import(
      "name,url,username,password,note,totp\n"
      "mail,https://mail.example,alice,pw1,,\r\n"
      "Mail,,bob,\"p,w\"\"2\n\",remember,JBSWY3DPEHPK3PXP\r"
      ",https://www.example.org/path,carol,,,\n"
      ",,,only-pass,,\n"
      ",,,,just a note,\n"
      "\n"
      "Mail,,dave,pw4,,\n");
  EXPECT_EQ(result.dump(), R"({"imported":5,"skipped":0,"errors":[]})");
  EXPECT_EQ(aliases(),
            (std::vector<std::string>{"mail2", "mail", "mail3", "example-org", "imported-login", "mail4"}));
  EXPECT_EQ(column("SELECT COALESCE(issuer, '-') || '|' || account_name FROM mfa_accounts "
                   "WHERE alias IN ('example-org', 'imported-login') ORDER BY rowid"),
            (std::vector<std::string>{"www.example.org|carol", "-|Account"}));
  const auto mail3 = column("SELECT uuid FROM mfa_accounts WHERE alias = 'mail3'").at(0);
  const auto payload = load_vault_payload(mail3);
  ASSERT_TRUE(payload.ok());
  EXPECT_EQ(payload->password, "p,w\"2\n");
  EXPECT_EQ(payload->notes, "remember");
  EXPECT_EQ(payload->totp_secret, "JBSWY3DPEHPK3PXP");
  EXPECT_EQ(events_.names(), (std::vector<std::string>{"mfa-accounts-updated", "cache:invalidated"}));
  EXPECT_EQ(events_.payloads_of("cache:invalidated").at(0), Json({{"surface", "mfa"}}));
}

TEST_F(VaultExchangeTest, ARowThatCannotBeStoredIsReportedAndTheOthersStay) {
  execute_sql(
      "CREATE TRIGGER refuse_broken BEFORE INSERT ON mfa_accounts WHEN NEW.alias = 'broken' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const Json result = import("name,password\nfirst,a\nbroken,b\nlast,c\n");
  EXPECT_EQ(
      result.dump(),
      R"({"imported":2,"skipped":1,"errors":["Import error: Failed to insert Vault account: refused"]})");
  EXPECT_EQ(aliases(), (std::vector<std::string>{"first", "last"}));
}

TEST_F(VaultExchangeTest, WholeImportFailuresAnnounceNothing) {
  EXPECT_EQ(error_of("vault_import_google_csv", {{"csvContent", "name,note\nmail,hi\n"}}),
            "Unrecognized CSV headers. Expected columns: name, url, username, password");
  EXPECT_EQ(error_of("vault_import_google_csv", {{"csvContent", std::string((16u << 20) + 1, 'a')}}),
            "CSV file is too large");
  ok("vault_lock");
  events_.clear();
  EXPECT_EQ(error_of("vault_import_google_csv", {{"csvContent", "name,password\na,b\n"}}), "Vault is locked");
  EXPECT_TRUE(events_.names().empty());
  EXPECT_TRUE(aliases().empty());
}

TEST_F(VaultExchangeTest, AnImportOfNothingStillAnnouncesIt) {
  for (const std::string csv : {"", "\r\n \n", "name,url,username,password\r\n"}) {
    events_.clear();
    EXPECT_EQ(import(csv).dump(), R"({"imported":0,"skipped":0,"errors":[]})");
    EXPECT_EQ(events_.count("mfa-accounts-updated"), 1u);
  }
}

TEST_F(VaultExchangeTest, ExportedCsvImportsBackUnchanged) {
  const std::string password = "a,\"b\"\r\nc\rd";
  add("bank",
      {{"issuer", "Bank"}, {"username", "me"}, {"payload", {{"password", password}, {"notes", "n"}}}});
  const Json result = import(export_text("csv"));
  EXPECT_EQ(result.at("imported"), 1);
  const auto copy = column("SELECT uuid FROM mfa_accounts WHERE alias = 'bank2'");
  ASSERT_EQ(copy.size(), 1u);
  const auto payload = load_vault_payload(copy[0]);
  ASSERT_TRUE(payload.ok());
  EXPECT_EQ(payload->password, password);
  EXPECT_EQ(payload->notes, "n");
  EXPECT_EQ(column("SELECT issuer || '|' || username FROM mfa_accounts WHERE alias = 'bank2'"),
            std::vector<std::string>{"Bank|me"});
}

TEST_F(VaultExchangeTest, FormulaCellsAreExportedAsTextAndImportBackUnchanged) {
  add("sheet", {{"issuer", "=HYPERLINK(\"http://x\")"},
                {"username", "+me"},
                {"payload", {{"password", "-2+3"}, {"notes", "'@own quote"}}}});
  const std::string exported = export_text("csv");
  EXPECT_EQ(exported,
            "name,url,username,password,note,totp\r\n"
            "\"'=HYPERLINK(\"\"http://x\"\")\",,'+me,'-2+3,''@own quote,\r\n");

  EXPECT_EQ(import(exported).at("imported"), 1);
  const auto both = column("SELECT uuid FROM mfa_accounts WHERE username = '+me' ORDER BY rowid");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(column("SELECT issuer FROM mfa_accounts WHERE uuid = '" + both[1] + "'"),
            std::vector<std::string>{"=HYPERLINK(\"http://x\")"});
  const auto payload = load_vault_payload(both[1]);
  ASSERT_TRUE(payload.ok());
  EXPECT_EQ(payload->password, "-2+3");
  EXPECT_EQ(payload->notes, "'@own quote");

  // Another password manager's file is read as it stands: its quotes are the password's own.
  EXPECT_EQ(import("name,password\nother,'=kept\n").at("imported"), 1);
  const auto other = column("SELECT uuid FROM mfa_accounts WHERE alias = 'other'");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(load_vault_payload(other[0])->password, "'=kept");
}

// The matcher asks the simulated desktop about the window in front.
class VaultMatchingTest : public VaultExchangeTest {
 protected:
  VaultMatchingTest() {
    commands::set_vault_matcher_windows(
        std::shared_ptr<platform::WindowManager>(desktop_, &desktop_->windows()));
  }
  ~VaultMatchingTest() override { commands::set_vault_matcher_windows(nullptr); }

  std::shared_ptr<platform::Platform> desktop_ = tavrelo::testing::make_sim_platform(temp_, clock_);
};

TEST_F(VaultMatchingTest, ListsTheAccountsOfTheWindowInFrontBestFirst) {
  EXPECT_EQ(ok("vault_get_matching_accounts"), Json::array());
  add("example mail");
  add("mail", {{"is_favorite", true}});
  add("other");
  add("webmail", {{"url", "https://mail.example.com/login"}});
  const std::string trashed = add("example");
  ok("vault_trash_account", {{"uuid", trashed}});
  desktop_->sim()->create_app(
      {.exe_name = "chrome.exe", .title = u"Example Mail \u2014 mail.example.com - Google Chrome"});
  const Json matches = ok("vault_get_matching_accounts");
  std::vector<std::string> order;
  for (const Json& match : matches) order.push_back(match.at("alias"));
  EXPECT_EQ(order, (std::vector<std::string>{"webmail", "mail", "example mail"}));
  EXPECT_FALSE(matches.at(0).contains("score"));
  EXPECT_EQ(matches.at(0).at("url"), "https://mail.example.com/login");

  ok("vault_lock");
  EXPECT_EQ(error_of("vault_get_matching_accounts"), "Vault is locked");
}

}  // namespace
}  // namespace tavrelo::mfa::testing
