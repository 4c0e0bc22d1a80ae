#pragma once

#include <filesystem>
#include <mutex>

#include "platform/registry.h"

namespace tavrelo::platform::local {

// The registry as one JSON file; every change is written through at once.
class FileRegistry final : public Registry {
 public:
  explicit FileRegistry(std::filesystem::path file);

  Result<std::optional<RegistryValue>> read(std::string_view key, std::string_view name) override;
  Status write(std::string_view key, std::string_view name, const RegistryValue& value) override;
  Result<bool> remove(std::string_view key, std::string_view name) override;

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
};

}  // namespace tavrelo::platform::local
