#include "mfa/accounts/secret_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/preference_store.h"
#include "mfa/accounts/secret_protection.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

constexpr std::string_view kUuid = "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e";

class SecretEntriesTest : public VaultTest {
 protected:
  // Stores `plain` protected, as if the vault had written it.
  void store_protected_payload(std::string_view plain) {
    const auto stored = protect_secret(plain);
    ASSERT_TRUE(stored.ok());
    ASSERT_TRUE(database::write_preference(vault_payload_key(kUuid), *stored).ok());
  }
};

TEST_F(SecretEntriesTest, APayloadIsStoredProtectedAsCompactJsonInKeyOrder) {
  VaultSecretPayload payload;
  payload.password = "hunter2";
  ASSERT_TRUE(store_vault_payload(kUuid, payload).ok());
  const std::string stored = stored_preference(vault_payload_key(kUuid));
  EXPECT_TRUE(stored.starts_with("dpapi:")) << stored;
  EXPECT_EQ(stored.find("hunter2"), std::string::npos);
  EXPECT_EQ(*unprotect_secret(stored),
            R"({"password":"hunter2","totp_secret":null,"notes":null,"passkey":null,"custom_fields":[],)"
            R"("password_history":[]})");
  const auto loaded = load_vault_payload(kUuid);
  ASSERT_TRUE(loaded.ok()) << loaded.error_text();
  EXPECT_EQ(loaded->password, "hunter2");
}

TEST_F(SecretEntriesTest, ReadingFollowsTheRecordRules) {
  struct Case {
    std::string plain;
    std::string error;  // empty: the payload reads
  };
  const std::vector<Case> cases{
      {"{}", ""},
      {R"({"password":"p","unknown":{"deep":[1,2]}})", ""},
      {R"({"passkey":{"credential_id":"c","rp_id":"r","public_key":"k","created_at":5}})", ""},
      {R"({"passkey":{"credential_id":"c","public_key":"k","created_at":5}})", "missing field `rp_id`"},
      {R"({"password":"a","password":"b"})", "duplicate field `password`"},
      {R"({"custom_fields":null})", "invalid type: null"},
      {R"({"password_history":[{"password_encrypted":"x"}]})", "missing field `changed_at`"},
      {R"({"passkey":{"credential_id":"c","rp_id":"r","public_key":"k","created_at":1.0}})", "invalid type"},
      {"not json", "Database error: "},
  };
  for (const auto& c : cases) {
    store_protected_payload(c.plain);
    const auto loaded = load_vault_payload(kUuid);
    if (c.error.empty()) {
      EXPECT_TRUE(loaded.ok()) << c.plain << ": " << (loaded.ok() ? "" : loaded.error_text());
    } else {
      ASSERT_FALSE(loaded.ok()) << c.plain;
      EXPECT_TRUE(loaded.error_text().starts_with("Database error: ")) << loaded.error_text();
      EXPECT_NE(loaded.error_text().find(c.error), std::string::npos) << loaded.error_text();
    }
  }
  store_protected_payload(R"({"passkey":{"credential_id":"c","rp_id":"r","public_key":"k","created_at":5}})");
  const auto passkey = load_vault_payload(kUuid)->passkey;
  ASSERT_TRUE(passkey.has_value());
  EXPECT_EQ(passkey->sign_count, 0u);
  store_protected_payload("{}");
  const auto empty = *load_vault_payload(kUuid);
  EXPECT_FALSE(empty.password || empty.totp_secret || empty.notes || empty.passkey);
  EXPECT_TRUE(empty.custom_fields.empty() && empty.password_history.empty());
}

TEST_F(SecretEntriesTest, FailuresComeInTheirOrder) {
  const std::string not_found = "Secret not found in Keyring for uuid: " + std::string(kUuid);
  protection_->available = false;
  EXPECT_EQ(load_vault_payload(kUuid).error_text(), not_found) << "a missing entry is reported even so";
  EXPECT_EQ(store_totp_secret(kUuid, "JBSWY3DPEHPK3PXP").error_text(),
            "OS Credential Manager is unavailable or locked");
  EXPECT_EQ(stored_preference(totp_secret_key(kUuid)), "<none>") << "nothing is written";
  protection_->available = true;
  ASSERT_TRUE(clear_vault_payload(kUuid).ok());
  EXPECT_EQ(stored_preference(vault_payload_key(kUuid)), "");
  EXPECT_EQ(load_vault_payload(kUuid).error_text(), not_found);
  // A value that is not in protected form is never taken as a payload.
  ASSERT_TRUE(database::write_preference(vault_payload_key(kUuid), R"({"password":"plain"})").ok());
  EXPECT_EQ(load_vault_payload(kUuid).error_text(), "OS Credential Manager is unavailable or locked");
  ASSERT_TRUE(database::write_preference(vault_payload_key(kUuid), "dpapi:bm90IG91cnM=").ok());
  EXPECT_EQ(load_vault_payload(kUuid).error_text(), "OS Credential Manager is unavailable or locked");
}

TEST_F(SecretEntriesTest, TheTotpSecretIsFoundInItsEntryOrElseInThePayload) {
  const std::string not_found = "Secret not found in Keyring for uuid: " + std::string(kUuid);
  EXPECT_EQ(resolve_totp_secret(kUuid).error_text(), not_found);
  EXPECT_FALSE(has_totp_secret(kUuid));
  VaultSecretPayload payload;
  payload.password = "pw";
  ASSERT_TRUE(store_vault_payload(kUuid, payload).ok());
  EXPECT_EQ(resolve_totp_secret(kUuid).error_text(), not_found) << "a payload without a secret";
  payload.totp_secret = "PAYLOADSECRET";
  ASSERT_TRUE(store_vault_payload(kUuid, payload).ok());
  EXPECT_EQ(*resolve_totp_secret(kUuid), "PAYLOADSECRET");
  ASSERT_TRUE(store_totp_secret(kUuid, "ENTRYSECRET").ok());
  EXPECT_TRUE(has_totp_secret(kUuid));
  EXPECT_EQ(*resolve_totp_secret(kUuid), "ENTRYSECRET");
  ASSERT_TRUE(clear_totp_secret(kUuid).ok());
  EXPECT_FALSE(has_totp_secret(kUuid));
  EXPECT_EQ(*resolve_totp_secret(kUuid), "PAYLOADSECRET");
}

}  // namespace
}  // namespace tavrelo::mfa::testing
