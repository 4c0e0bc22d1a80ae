#pragma once

#include <filesystem>
#include <mutex>

#include "platform/registry.h"

namespace tavrelo::platform::x11 {

// The registry file, except that the values of the Run key are XDG autostart entries: writing
// one creates <folder>/<name>.desktop that starts its command line at log-in, reading one gives
// the command line back, removing one deletes the file.
class AutostartRegistry final : public Registry {
 public:
  AutostartRegistry(Registry& settings, std::filesystem::path autostart_folder);

  Result<std::optional<RegistryValue>> read(std::string_view key, std::string_view name) override;
  Status write(std::string_view key, std::string_view name, const RegistryValue& value) override;
  Result<bool> remove(std::string_view key, std::string_view name) override;

 private:
  Result<std::filesystem::path> entry_file(std::string_view name) const;

  Registry& settings_;
  std::filesystem::path folder_;
  std::mutex mutex_;
};

// $XDG_CONFIG_HOME/autostart, else ~/.config/autostart; empty when neither is known.
std::filesystem::path default_autostart_folder();

}  // namespace tavrelo::platform::x11
