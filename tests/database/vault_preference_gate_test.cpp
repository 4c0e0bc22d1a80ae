#include "database/vault_preference_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "database/preference_settings.h"
#include "database/preference_store.h"
#include "storage_fixture.h"

namespace tavrelo::database::tests {
namespace {

class VaultPreferenceGateTest : public StorageTest {
 protected:
  void SetUp() override {
    start();
    set_vault_unlocked_probe([this] { return unlocked.load(); });
  }
  void TearDown() override {
    set_vault_unlocked_probe(nullptr);
    StorageTest::TearDown();
  }
  std::atomic<bool> unlocked{false};
};

TEST_F(VaultPreferenceGateTest, PagesCannotWriteWhatOnlyTheVaultWrites) {
  ASSERT_TRUE(write_preference("vault_payload_u1", "dpapi:stored").ok());
  unlocked = true;
  for (const std::string key : {"vault_pin_v1_salt", "vault_pin_v1_verifier", "vault_unlock_limiter",
                                "vault_biometric_enabled", "mfa_secret_u1", "vault_payload_u1"}) {
    EXPECT_EQ(set_preference(key, "x").error_text(), "Preference " + key + " is managed by the vault");
    EXPECT_EQ(set_preference(key, std::string(kMaskedSecret)).error_text(),
              "Preference " + key + " is managed by the vault");
  }
  EXPECT_EQ(*read_preference("vault_payload_u1"), "dpapi:stored");
  EXPECT_EQ(*get_preference("vault_payload_u1"), std::string(kMaskedSecret));
  EXPECT_TRUE(set_preference("vault_magic_menu_enabled", "false").ok())
      << "the vault's other settings are the user's";
}

TEST_F(VaultPreferenceGateTest, TheMenuPinSwitchChangesOnlyWhileTheVaultIsUnlocked) {
  struct Step {
    bool unlocked;
    std::string value;
    bool allowed;
  };
  const std::vector<Step> steps{
      {false, "false", false},  // no row: the PIN is required; turning it off is a change
      {false, "true", true},    // no change
      {true, "false", true},
      {false, "false", true},  // the user's stored "false" stays theirs
      {false, "true", false},
      {false, "FALSE", false},  // not "false": it asks for the PIN again, which is a change
  };
  for (const auto& step : steps) {
    unlocked = step.unlocked;
    const Status written = set_preference(kVaultMenuRequirePinKey, step.value);
    EXPECT_EQ(written.ok(), step.allowed) << step.value << " unlocked=" << step.unlocked;
    if (!step.allowed) {
      EXPECT_EQ(written.error_text(), "Vault is locked");
    }
  }
  set_vault_unlocked_probe(nullptr);
  EXPECT_EQ(set_preference(kVaultMenuRequirePinKey, "true").error_text(), "Vault is locked")
      << "without the vault's answer it counts as locked";
}

}  // namespace
}  // namespace tavrelo::database::tests
