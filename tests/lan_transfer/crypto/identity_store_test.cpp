#include "lan_transfer/crypto/identity_store.h"

#include <gtest/gtest.h>

#include <regex>

#include "database/preference_store.h"
#include "support/started_storage.h"

namespace tavrelo::lan_transfer {
namespace {

class IdentityStoreTest : public testing::StartedStorageTest {
 protected:
  ~IdentityStoreTest() override { lan_identity_slot().clear(); }

  static std::string stored_secret() { return database::read_preference(kLanSecretPreference)->value_or(""); }
};

TEST_F(IdentityStoreTest, FirstLoadCreatesTheSecretAndLaterLoadsKeepIt) {
  auto missing = load_stored_lan_identity();
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(*missing);  // start-up never creates an identity
  EXPECT_FALSE(lan_identity_slot().filled());

  auto first = load_or_create_lan_identity();
  ASSERT_TRUE(first.ok()) << first.error_text();
  const std::string secret = stored_secret();
  EXPECT_TRUE(std::regex_match(secret, std::regex("[0-9a-f]{64}"))) << secret.size();
  EXPECT_TRUE(lan_identity_slot().filled());

  auto second = load_or_create_lan_identity();
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, *first);
  EXPECT_EQ(stored_secret(), secret);

  lan_identity_slot().clear();
  ASSERT_TRUE(load_stored_lan_identity().value_or(false));
  auto key = lan_identity_slot().with_identity(
      [](const LocalLanIdentity& id) -> Result<std::string> { return encode_public_key_base64(id); });
  EXPECT_EQ(key.value_or(""), *first);
}

TEST_F(IdentityStoreTest, AnUnreadableStoredSecretFailsAndLeavesTheSlotAlone) {
  ASSERT_TRUE(database::write_preference(kLanSecretPreference, std::string(63, 'a')).ok());
  auto loaded = load_or_create_lan_identity();
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error_text(), "Odd number of digits");
  EXPECT_FALSE(lan_identity_slot().filled());
  EXPECT_EQ(stored_secret(), std::string(63, 'a'));  // never rewritten
  EXPECT_FALSE(load_stored_lan_identity().ok());
}

}  // namespace
}  // namespace tavrelo::lan_transfer
