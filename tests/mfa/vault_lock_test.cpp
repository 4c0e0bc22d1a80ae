#include "mfa/lock/vault_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/preference_store.h"
#include "database/secret_preferences.h"
#include "mfa/lock/pin_store.h"
#include "mfa/lock/unlock_limiter.h"
#include "mfa/lock/windows_hello.h"
#include "vault_fixture.h"

namespace tavrelo::mfa::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kTooMany = "Too many unsuccessful unlock attempts. Try again later.";

Json lock_state(bool has_pin, bool unlocked, bool biometric) {
  return Json{{"has_pin", has_pin}, {"is_unlocked", unlocked}, {"is_biometric_enabled", biometric}};
}

// A verifier the test scripts: it answers `verified` and remembers the message it showed.
class ScriptedConsent final : public platform::UserConsent {
 public:
  explicit ScriptedConsent(bool verified) : verified_(verified) {}
  platform::ConsentAvailability check_availability() override {
    return platform::ConsentAvailability::available;
  }
  bool request_verification(std::string_view message) override {
    messages.emplace_back(message);
    return verified_;
  }
  std::vector<std::string> messages;

 private:
  bool verified_;
};

class VaultLockTest : public VaultTest {
 protected:
  Result<Json> unlock(std::string_view pin) { return call("vault_unlock", {{"pin", pin}}); }
  // `count` wrong PINs, each answered false.
  void wrong_pins(int count) {
    for (int i = 0; i < count; ++i) {
      const auto answer = unlock("0000");
      ASSERT_TRUE(answer.ok()) << answer.error_text();
      ASSERT_EQ(*answer, Json(false)) << "attempt " << i + 1;
    }
  }
};

TEST_F(VaultLockTest, WithoutAPinNothingUnlocksAndTheGuardsStayShut) {
  EXPECT_EQ(error_of("vault_unlock", {{"pin", "1234"}}), "Vault PIN is not configured");
  EXPECT_EQ(events_.count("vault-lock-state-changed"), 0u) << "a failed unlock announces nothing";
  EXPECT_EQ(ok("vault_get_lock_state"), lock_state(false, false, false));
  EXPECT_EQ(ok("vault_has_pin"), Json(false));
  set_vault_unlocked(true);  // even a stray flag opens nothing without a PIN
  EXPECT_EQ(error_of("vault_get_accounts_paginated"), "Vault is locked");
  EXPECT_EQ(error_of("mfa_get_statistics", {{"range", "all"}}), "Vault is locked");
}

TEST_F(VaultLockTest, SettingThePinCountsCodePointsAndLeavesTheVaultUnlocked) {
  EXPECT_EQ(error_of("vault_set_pin", {{"pin", "\xC3\xA9\xC3\xA9\xC3\xA9"}}),  // 3 code points, 6 bytes
            "Vault PIN must contain at least 4 characters");
  EXPECT_EQ(error_of("vault_set_pin", {{"pin", " 12"}}), "Vault PIN must contain at least 4 characters");
  EXPECT_EQ(ok("vault_has_pin"), Json(false));
  EXPECT_EQ(ok("vault_set_pin", {{"pin", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}}), Json(nullptr));
  EXPECT_EQ(events_.payloads_of("vault-lock-state-changed"),
            std::vector<Json>{lock_state(true, true, false)});
  EXPECT_EQ(ok("vault_is_unlocked"), Json(true));
  ok("vault_lock");
  EXPECT_EQ(ok("vault_unlock", {{"pin", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}}), Json(true));
  // Stored as v1: 32 salt bytes and a 32-byte verifier in standard base64.
  EXPECT_EQ(stored_preference(kPinSaltKey).size(), 44u);
  EXPECT_EQ(stored_preference(kPinVerifierKey).size(), 44u);
}

TEST_F(VaultLockTest, ChangingThePinNeedsTheRightCurrentPinAndDrawsAFreshSalt) {
  install_pin();
  const std::string salt = stored_preference(kPinSaltKey);
  EXPECT_EQ(error_of("vault_set_pin", {{"pin", "13579"}}),
            "Current Master PIN is required to change the PIN");
  EXPECT_EQ(error_of("vault_set_pin", {{"pin", "13579"}, {"currentPin", ""}}),
            "Current Master PIN is required to change the PIN");
  EXPECT_EQ(error_of("vault_set_pin", {{"pin", "13579"}, {"currentPin", "0000"}}),
            "Incorrect current Master PIN");
  EXPECT_EQ(read_unlock_limiter()->failed_attempts, 1u) << "a wrong current PIN is counted";
  EXPECT_EQ(stored_preference(kPinSaltKey), salt);
  EXPECT_EQ(ok("vault_set_pin", {{"pin", kPin}, {"currentPin", kPin}}), Json(nullptr));
  EXPECT_NE(stored_preference(kPinSaltKey), salt) << "the same PIN set again gets a new salt";
  EXPECT_EQ(read_unlock_limiter()->failed_attempts, 0u) << "the right PIN resets the count";
  EXPECT_EQ(ok("vault_is_unlocked"), Json(true));
}

TEST_F(VaultLockTest, EveryFifthWrongPinLocksPinChecksForThirtySeconds) {
  install_pin();
  wrong_pins(5);
  EXPECT_EQ(events_.count("vault-lock-state-changed"), 5u);
  // Refused, even with the right PIN, in every command that checks one; none is counted.
  EXPECT_EQ(unlock(kPin).error_text(), kTooMany);
  EXPECT_EQ(error_of("vault_set_pin", {{"pin", "13579"}, {"currentPin", kPin}}), kTooMany);
  EXPECT_EQ(error_of("vault_set_biometric_enabled", {{"enabled", true}, {"pin", kPin}}), kTooMany);
  EXPECT_EQ(events_.count("vault-lock-state-changed"), 5u) << "a refused check announces nothing";
  clock_->advance(29s);
  EXPECT_EQ(unlock(kPin).error_text(), kTooMany);
  clock_->advance(1s);
  wrong_pins(4);  // the count started again from zero
  EXPECT_EQ(ok("vault_unlock", {{"pin", kPin}}), Json(true));
  wrong_pins(4);  // the right PIN reset it
  EXPECT_EQ(ok("vault_unlock", {{"pin", kPin}}), Json(true));
}

TEST(UnlockLockoutLength, DoublesFromThirtySecondsUpToAnHour) {
  const std::pair<std::uint32_t, std::chrono::seconds> cases[] = {
      {0, 30s}, {1, 60s}, {2, 120s}, {6, 1920s}, {7, 3600s}, {40, 3600s}, {UINT32_MAX, 3600s},
  };
  for (const auto& [earlier, length] : cases) EXPECT_EQ(unlock_lockout_length(earlier), length) << earlier;
}

TEST_F(VaultLockTest, EachFurtherLockoutLastsLongerUntilTheRightPin) {
  install_pin();
  for (const auto length : {30s, 60s, 120s}) {
    wrong_pins(5);
    clock_->advance(length - 1s);
    EXPECT_EQ(unlock(kPin).error_text(), kTooMany) << length.count();
    clock_->advance(1s);
  }
  const auto stored = read_unlock_limiter();
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored->lockouts, 3u);
  // A clock set back pulls a deadline in to the running lockout's own length, not the first one's.
  wrong_pins(5);
  clock_->set_wall_time(clock_->now() - 1h);
  EXPECT_EQ(unlock(kPin).error_text(), kTooMany);
  clock_->advance(239s);
  EXPECT_EQ(unlock(kPin).error_text(), kTooMany);
  clock_->advance(1s);
  EXPECT_EQ(ok("vault_unlock", {{"pin", kPin}}), Json(true));
  EXPECT_EQ(read_unlock_limiter()->lockouts, 0u) << "the right PIN starts the lengths over";
  wrong_pins(5);
  clock_->advance(30s);
  EXPECT_EQ(ok("vault_unlock", {{"pin", kPin}}), Json(true));
}

TEST_F(VaultLockTest, TheLimiterStateIsStoredOnTheWallClock) {
  install_pin();
  wrong_pins(5);
  const auto stored = read_unlock_limiter();
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored->failed_attempts, 0u);
  const auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock_->now().time_since_epoch());
  EXPECT_EQ(stored->locked_until_ms, now_ms.count() + 30'000);
  EXPECT_EQ(stored->lockouts, 1u);
  ASSERT_TRUE(database::write_preference(database::kVaultUnlockLimiterKey,
                                         R"({"failed_attempts":3,"locked_until_ms":null})")
                  .ok());
  EXPECT_EQ(read_unlock_limiter()->failed_attempts, 3u) << "a row from before lockouts were counted";
  // Pages neither see nor change it.
  EXPECT_EQ(ok("get_preference", {{"key", "vault_unlock_limiter"}}), Json("********"));
  EXPECT_EQ(error_of("set_preference", {{"key", "vault_unlock_limiter"}, {"value", "{}"}}),
            "Preference vault_unlock_limiter is managed by the vault");
}

TEST_F(VaultLockTest, AClockSetBackNeverStretchesALockoutPastThirtySeconds) {
  install_pin();
  wrong_pins(5);
  clock_->set_wall_time(clock_->now() - 1h);
  EXPECT_EQ(unlock(kPin).error_text(), kTooMany);
  clock_->advance(29s);
  EXPECT_EQ(unlock(kPin).error_text(), kTooMany);
  clock_->advance(1s);
  EXPECT_EQ(ok("vault_unlock", {{"pin", kPin}}), Json(true));
}

TEST_F(VaultLockTest, TwoChecksAtOnceCannotBothSlipPastTheCount) {
  install_pin();
  wrong_pins(4);
  std::vector<Result<Json>> answers(2, Result<Json>(Error("not run")));
  std::vector<std::thread> callers;
  for (auto& answer : answers) callers.emplace_back([&] { answer = unlock("0000"); });
  for (auto& caller : callers) caller.join();
  int refused = 0;
  int wrong = 0;
  for (const auto& answer : answers) {
    if (!answer.ok() && answer.error_text() == kTooMany) ++refused;
    if (answer.ok() && *answer == Json(false)) ++wrong;
  }
  EXPECT_EQ(wrong, 1);
  EXPECT_EQ(refused, 1);
}

TEST_F(VaultLockTest, AWrongPinLocksAnUnlockedVaultAndSaysSo) {
  open_vault();
  EXPECT_EQ(ok("vault_unlock", {{"pin", "0000"}}), Json(false));
  EXPECT_EQ(ok("vault_is_unlocked"), Json(false));
  EXPECT_EQ(events_.payloads_of("vault-lock-state-changed"),
            std::vector<Json>{lock_state(true, false, false)});
  ok("vault_lock");  // already locked: still announced
  EXPECT_EQ(events_.count("vault-lock-state-changed"), 2u);
}

TEST_F(VaultLockTest, DamagedPinRowsFailEveryCheckWithTheirText) {
  install_pin();
  ASSERT_TRUE(database::write_preference(kPinSaltKey, "c2FsdA==").ok());  // a salt of any length is fine
  EXPECT_EQ(ok("vault_unlock", {{"pin", "0000"}}), Json(false));
  ASSERT_TRUE(database::write_preference(kPinVerifierKey, std::string(42, 'A') + "==").ok());  // 31 bytes
  EXPECT_EQ(error_of("vault_unlock", {{"pin", kPin}}), "Invalid vault PIN metadata length");
  ASSERT_TRUE(database::write_preference(kPinVerifierKey, "not base64!").ok());
  EXPECT_TRUE(error_of("vault_unlock", {{"pin", kPin}}).starts_with("Invalid vault PIN metadata: "));
  EXPECT_EQ(read_unlock_limiter()->failed_attempts, 1u) << "checks that cannot run are not counted";
}

TEST_F(VaultLockTest, TheIdleLockComesAtThreeHundredSeconds) {
  open_vault();
  clock_->advance(200s);
  ok("vault_record_activity");
  clock_->advance(299s);
  EXPECT_EQ(ok("vault_check_idle"), Json(false));
  EXPECT_EQ(events_.count("vault-lock-state-changed"), 0u);
  clock_->advance(1s);
  EXPECT_EQ(ok("vault_check_idle"), Json(true));
  EXPECT_EQ(events_.payloads_of("vault-lock-state-changed"),
            std::vector<Json>{lock_state(true, false, false)});
  EXPECT_EQ(ok("vault_check_idle"), Json(false)) << "a locked vault is left alone";
  EXPECT_EQ(events_.count("vault-lock-state-changed"), 1u);
}

TEST_F(VaultLockTest, BiometricUnlockNeedsThePinAndTheSwitch) {
  EXPECT_EQ(ok("vault_check_biometric_available"), Json("unsupported"));
  EXPECT_EQ(error_of("vault_unlock_with_biometric"), "Vault PIN is not configured");
  EXPECT_EQ(error_of("vault_set_biometric_enabled", {{"enabled", false}, {"pin", kPin}}),
            "Master PIN must be configured before enabling biometric authentication");
  install_pin();
  EXPECT_EQ(error_of("vault_unlock_with_biometric"), "Biometric unlock is disabled in Vault settings");
  EXPECT_EQ(error_of("vault_set_biometric_enabled", {{"enabled", true}, {"pin", "0000"}}),
            "Incorrect Master PIN");
  EXPECT_EQ(ok("vault_set_biometric_enabled", {{"enabled", true}, {"pin", kPin}}), Json(nullptr));
  EXPECT_EQ(ok("vault_is_unlocked"), Json(false)) << "the PIN check of the switch does not unlock";
  EXPECT_EQ(events_.payloads_of("vault-lock-state-changed"),
            std::vector<Json>{lock_state(true, false, true)});
  // This desktop's stand-in never verifies.
  EXPECT_EQ(ok("vault_unlock_with_biometric"), Json(false));
  auto consent = std::make_shared<ScriptedConsent>(true);
  set_user_consent(consent);
  EXPECT_EQ(ok("vault_unlock_with_biometric"), Json(true));
  EXPECT_EQ(ok("vault_unlock_with_biometric", {{"prompt", ""}}), Json(true));
  EXPECT_EQ(consent->messages, (std::vector<std::string>{"Unlock Tavrelo Vault", ""}));
  EXPECT_EQ(ok("vault_get_lock_state"), lock_state(true, true, true));
  set_user_consent(std::make_shared<ScriptedConsent>(false));  // cancelled
  EXPECT_EQ(ok("vault_unlock_with_biometric"), Json(false));
  EXPECT_EQ(ok("vault_is_unlocked"), Json(false));
  ASSERT_TRUE(database::write_preference("vault_biometric_enabled", "TRUE").ok());
  EXPECT_EQ(ok("vault_is_biometric_enabled"), Json(false));
}

}  // namespace
}  // namespace tavrelo::mfa::testing
