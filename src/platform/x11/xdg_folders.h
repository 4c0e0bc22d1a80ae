#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/known_folders.h"

namespace tavrelo::platform::x11 {

// Looks up one environment variable; none when unset or empty.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvironmentLookup process_environment();

// The XDG base and user folders: $XDG_DOCUMENTS_DIR and friends, else the user-dirs.dirs file in
// the configuration folder, else the usual folder below $HOME. Each is created when asked for.
class XdgFolders final : public KnownFolders {
 public:
  explicit XdgFolders(EnvironmentLookup environment = process_environment());

  Result<std::filesystem::path> path(KnownFolder folder) override;
  Result<std::filesystem::path> temp_folder() override;
  // $HOME.
  Result<std::filesystem::path> home() override;

 private:
  Result<std::filesystem::path> base(const std::string& variable, const std::filesystem::path& fallback);
  Result<std::filesystem::path> user_dir(const std::string& key, const std::string& fallback);

  EnvironmentLookup environment_;
};

}  // namespace tavrelo::platform::x11
