#include "vault_fixture.h"

#include <atomic>
#include <chrono>

#include "commands/system/preference_commands.h"
#include "commands/vault/mfa_commands.h"
#include "commands/vault/mfa_import_commands.h"
#include "commands/vault/password_generator_commands.h"
#include "commands/vault/secure_send_commands.h"
#include "commands/vault/vault_account_commands.h"
#include "commands/vault/vault_exchange_commands.h"
#include "commands/vault/vault_lock_commands.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "mfa/accounts/accounts_cache.h"
#include "mfa/accounts/secret_protection.h"
#include "mfa/lock/pin_derivation.h"
#include "mfa/lock/pin_store.h"
#include "mfa/lock/vault_lock.h"
#include "mfa/lock/windows_hello.h"
#include "snippets/snippet_hooks.h"
#include "support/shared_sql.h"
#include "utils/base64.h"

namespace tavrelo::mfa::testing {

namespace {

void register_vault_commands(commands::CommandRegistry& registry) {
  commands::register_vault_lock_commands(registry);
  commands::register_vault_account_commands(registry);
  commands::register_vault_exchange_commands(registry);
  commands::register_mfa_commands(registry);
  commands::register_mfa_import_commands(registry);
  commands::register_password_generator_commands(registry);
  commands::register_secure_send_commands(registry);
  commands::register_preference_commands(registry);
}

// Each test 100 days after the previous one, more than any test moves its clock on; always on a
// whole hour.
Clock::WallTime next_test_wall_time() {
  static std::atomic<int> tests{0};
  return Clock::WallTime{std::chrono::seconds(1'767'225'600)} + std::chrono::hours(24 * 100) * (++tests);
}

struct PinRows {
  std::string salt;
  std::string verifier;
};

const PinRows& shared_pin_rows() {
  static const PinRows rows = [] {
    const std::vector<std::uint8_t> salt(32, 7);
    return PinRows{base64_encode(salt), base64_encode(pbkdf2_hmac_sha256(VaultTest::kPin, salt))};
  }();
  return rows;
}

}  // namespace

VaultTest::VaultTest() : CommandsOnStorageTest(register_vault_commands) {
  clock_->set_wall_time(next_test_wall_time());
  set_vault_data_protection(protection_);
  services::set_event_sink(std::make_shared<tavrelo::testing::RecordingEventSink>(events_));
  set_vault_unlocked(false);
  invalidate_mfa_accounts_cache();
}

VaultTest::~VaultTest() {
  runtime_.wait_idle();
  services::set_event_sink(nullptr);
  set_vault_data_protection(nullptr);
  set_user_consent(nullptr);
  set_vault_unlocked(false);
  invalidate_mfa_accounts_cache();
}

void VaultTest::SetUp() {
  ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready);
}

void VaultTest::install_pin() {
  ASSERT_TRUE(database::write_preference(kPinSaltKey, shared_pin_rows().salt).ok());
  ASSERT_TRUE(database::write_preference(kPinVerifierKey, shared_pin_rows().verifier).ok());
}

void VaultTest::unlock_with_pin() {
  ASSERT_EQ(ok("vault_unlock", {{"pin", kPin}}), Json(true));
}

void VaultTest::open_vault() {
  install_pin();
  unlock_with_pin();
  events_.clear();
}

void VaultTest::next_second() {
  clock_->advance(std::chrono::seconds(1));
}

std::string VaultTest::error_of(const std::string& command, Json args) {
  auto answer = call(command, std::move(args));
  EXPECT_FALSE(answer.ok()) << command << " answered " << (answer.ok() ? answer->dump() : "");
  return answer.ok() ? std::string() : answer.error_text();
}

std::string VaultTest::stored_preference(std::string_view key) {
  const auto stored = database::read_preference(key);
  EXPECT_TRUE(stored.ok());
  return stored.ok() && *stored ? **stored : "<none>";
}

void VaultTest::execute_sql(std::string_view sql) {
  tavrelo::testing::execute_shared_sql(sql);
}

std::vector<std::string> VaultTest::column(std::string_view sql, const std::vector<std::string_view>& bound) {
  return tavrelo::testing::first_column_texts(sql, bound, "NULL");
}

}  // namespace tavrelo::mfa::testing
