#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "mfa/accounts/secret_protection.h"
#include "mfa/lock/pin_store.h"
#include "mfa/lock/vault_lock.h"
#include "platform/platform.h"

namespace tavrelo::bench {

// A data folder of this process in the temporary folder, with the simulated desktop's data
// protecting the secrets as in the program, a PIN set and the vault unlocked; removed at the end.
class UnlockedVaultFolder {
 public:
  UnlockedVaultFolder(std::string_view name, std::string_view pin)
      : folder_(std::filesystem::temp_directory_path() /
                ("tavrelo-bench-" + std::string(name) + "-" + std::to_string(getpid()))) {
    auto desktop = platform::make_platform("sim", {folder_, folder_ / "sim-profile"});
    if (!desktop) std::abort();
    desktop_ = std::move(desktop).value();
    mfa::set_vault_data_protection(
        std::shared_ptr<platform::DataProtection>(desktop_, &desktop_->data_protection()));
    if (!database::initialize_storage(folder_).database_ready) std::abort();
    if (!mfa::store_vault_pin(pin)) std::abort();
    mfa::set_vault_unlocked(true);
  }
  ~UnlockedVaultFolder() {
    database::shared_connection().clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  UnlockedVaultFolder(const UnlockedVaultFolder&) = delete;
  UnlockedVaultFolder& operator=(const UnlockedVaultFolder&) = delete;

 private:
  std::filesystem::path folder_;
  std::shared_ptr<platform::Platform> desktop_;
};

}  // namespace tavrelo::bench
