#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/credential_store.h"
#include "platform/data_protection.h"
#include "utils/json.h"

namespace tavrelo::platform::local {

// Credentials in "<data_dir>/.keys/credentials.json", each secret stored in the protected text
// form of the user's data protection.
class FileCredentialStore final : public CredentialStore {
 public:
  FileCredentialStore(std::filesystem::path data_dir, DataProtection& protection);

  Result<std::optional<Credential>> read(std::string_view target) override;
  Status write(const Credential& credential) override;
  Result<bool> remove(std::string_view target) override;
  // Every credential of the file, by target name.
  Result<std::vector<Credential>> read_all();

  // Makes every write fail, as a store that is unavailable or locked does.
  void refuse_writes(bool refuse) { writes_refused_ = refuse; }

 private:
  Result<Credential> open_entry(std::string_view target, const Json& entry);

  std::filesystem::path path_;
  DataProtection& protection_;
  std::mutex mutex_;
  std::atomic<bool> writes_refused_{false};
};

}  // namespace tavrelo::platform::local
