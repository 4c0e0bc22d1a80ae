#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mfa/codes/totp.h"
#include "mfa/exchange/otpauth_uri.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

constexpr std::string_view kLinkSecret = "JBSWY3DPEHPK3PXP";
constexpr std::string_view kLinkUndecodable = "QR code could not be decoded";
constexpr std::string_view kLinkUnsupported = "Unsupported TOTP provider (not RFC 6238 compliant)";

struct ParsedCase {
  std::string name;
  std::string uri;
  std::optional<std::string> issuer;
  std::string account_name;
  std::string secret;
  std::string base_alias;
};

TEST(OtpauthUri, ReadsLabelAndQueryIntoAnAccount) {
  const std::string secret(kLinkSecret);
  const std::vector<ParsedCase> cases = {
      {"label issuer decoded, at sign in account",
       "otpauth://totp/Example%20Corp:alice%40mail.example?secret=" + secret, "Example Corp",
       "alice@mail.example", secret, "example-corp"},
      {"query issuer wins over the label's", "otpauth://totp/Label:bob?issuer=Real+Name&secret=" + secret,
       "Real Name", "bob", secret, "real-name"},
      {"no issuer: alias is the account before its at sign",
       "otpauth://totp/carol%40mail.example?secret=" + secret, std::nullopt, "carol@mail.example", secret,
       "carol"},
      {"keys in any case, secret upper-cased", "otpauth://totp/x?SECRET=jbswy3dpehpk3pxp&Issuer=ACME", "ACME",
       "x", secret, "acme"},
      {"a repeated key keeps its last value", "otpauth://totp/d?secret=AAAA&secret=" + secret, std::nullopt,
       "d", secret, "d"},
      {"white space around the link", " \totpauth://totp/e?secret=" + secret + " \n", std::nullopt, "e",
       secret, "e"},
      {"pairs without = skipped", "otpauth://totp/f?flag&secret=" + secret + "&=&issuer=F", "F", "f", secret,
       "f"},
      {"the fixed parameters may be spelled out",
       "otpauth://totp/g?secret=" + secret + "&algorithm=sha1&digits=6&period=30", std::nullopt, "g", secret,
       "g"},
      {"UTF-8 names, Unicode lower-casing",
       "otpauth://totp/Caf%C3%A9:h?issuer=%C3%89cole+Paris&secret=" + secret, "\u00c9cole Paris", "h", secret,
       "\u00e9cole-paris"},
      {"only the first colon splits the label", "otpauth://totp/A:b:c?secret=" + secret, "A", "b:c", secret,
       "a"},
      {"an encoded colon does not split", "otpauth://totp/A%3Ab?secret=" + secret, std::nullopt, "A:b",
       secret, "A:b"},
  };
  for (const ParsedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = parse_otpauth_uri(c.uri);
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed->issuer, c.issuer);
    EXPECT_EQ(parsed->account_name, c.account_name);
    EXPECT_EQ(parsed->secret, c.secret);
    EXPECT_EQ(otpauth_base_alias(*parsed), c.base_alias);
  }
}

TEST(OtpauthUri, RefusesLinksItCannotImport) {
  const std::string secret(kLinkSecret);
  const std::vector<std::pair<std::string, std::string_view>> cases = {
      {"otpauth://hotp/a?secret=" + secret + "&counter=1", kLinkUndecodable},
      {"OTPAUTH://totp/a?secret=" + secret, kLinkUndecodable},
      {"otpauth-migration://offline?data=CjEKCkhlbGxvId6tvu8", kLinkUndecodable},
      {"otpauth://totp/a", kLinkUndecodable},
      {"otpauth://totp/a?issuer=A&secretkey=" + secret, kLinkUndecodable},
      {"otpauth://totp/a?secret=JBSW-Y3DP", kLinkUnsupported},
      {"otpauth://totp/a?secret=", kLinkUnsupported},
      {"otpauth://totp/a?secret=" + secret + "&algorithm=SHA256", kLinkUnsupported},
      {"otpauth://totp/a?secret=" + secret + "&digits=8", kLinkUnsupported},
      {"otpauth://totp/a?secret=" + secret + "&digits=six", kLinkUnsupported},
      {"otpauth://totp/a?secret=" + secret + "&period=60", kLinkUnsupported},
      {"otpauth://totp/a?secret=" + secret + "&Period=30&PERIOD=15", kLinkUnsupported},
  };
  for (const auto& [uri, expected] : cases) {
    SCOPED_TRACE(uri);
    const auto parsed = parse_otpauth_uri(uri);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().message, expected);
  }
}

TEST(OtpauthUri, PercentDecodingOfNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Example%20Corp", "Example Corp"},
      {"a+b", "a b"},
      {"%e2%82%AC", "\u20ac"},
      {"%41%4", "A\x04"},
      {"x%zz1", "x1"},
      {"x%4g!", "x!"},
      {"trailing%", "trailing"},
      {"%ff", "\ufffd"},
      {"100%+", "100"},
  };
  for (const auto& [encoded, decoded] : cases)
    EXPECT_EQ(percent_decode_component(encoded), decoded) << encoded;
}

class OtpauthImportTest : public VaultTest {
 protected:
  Json import(const std::string& uri) { return ok("mfa_import_otpauth", {{"uri", uri}}); }
  std::string count(std::string_view sql) { return column(sql).at(0); }
};

TEST_F(OtpauthImportTest, ImportsAnAccountWhoseCodesUseTheUpperCasedSecret) {
  open_vault();
  const Json summary = import("otpauth://totp/Example%20Corp:alice%40mail.example?secret=jbswy3dpehpk3pxp");
  EXPECT_EQ(summary.at("alias"), "example-corp");
  EXPECT_EQ(summary.at("issuer"), "Example Corp");
  EXPECT_EQ(summary.at("account_name"), "alice@mail.example");
  EXPECT_EQ(events_.names(), (std::vector<std::string>{"mfa-accounts-updated", "cache:invalidated"}));
  EXPECT_EQ(events_.payloads_of("cache:invalidated"), (std::vector<Json>{Json{{"surface", "mfa"}}}));
  next_second();
  EXPECT_EQ(ok("mfa_generate_code", {{"uuid", summary.at("uuid")}}),
            Json(*totp_code_at(kLinkSecret, current_unix_seconds())));
}

TEST_F(OtpauthImportTest, TakenAliasesGetTheNextFreeNumberTrashedOnesIncluded) {
  open_vault();
  ok("mfa_add_account",
     {{"request",
       {{"alias", "Example-Corp"}, {"account_name", "x"}, {"secret_key", std::string(kLinkSecret)}}}});
  const std::string uri = "otpauth://totp/Example%20Corp:bob?secret=" + std::string(kLinkSecret);
  EXPECT_EQ(import(uri).at("alias"), "example-corp2");
  execute_sql("UPDATE mfa_accounts SET deleted_at = 1 WHERE alias = 'example-corp2'");
  EXPECT_EQ(import(uri).at("alias"), "example-corp3");
  execute_sql("DELETE FROM mfa_accounts WHERE alias = 'Example-Corp'");
  EXPECT_EQ(import(uri).at("alias"), "example-corp");
}

TEST_F(OtpauthImportTest, ALockedVaultRefusesOnlyAfterTheLinkPassedItsChecksAndStoresNothing) {
  install_pin();
  EXPECT_EQ(error_of("mfa_import_otpauth", {{"uri", "otpauth://hotp/a?secret=JBSWY3DPEHPK3PXP"}}),
            kLinkUndecodable);
  EXPECT_EQ(error_of("mfa_import_otpauth", {{"uri", "otpauth://totp/a?secret=JBSWY3DPEHPK3PXP&digits=8"}}),
            kLinkUnsupported);
  EXPECT_EQ(error_of("mfa_import_otpauth", {{"uri", "otpauth://totp/a?secret=JBSWY3DPEHPK3PXP"}}),
            "Vault is locked");
  EXPECT_EQ(count("SELECT COUNT(*) FROM mfa_accounts"), "0");
  EXPECT_EQ(count("SELECT COUNT(*) FROM preferences WHERE key LIKE 'mfa_secret_%' AND value <> ''"), "0");
  EXPECT_EQ(events_.names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrelo::mfa::testing
