#include "setup/data_folder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace tavrelo::setup {

namespace {

constexpr const char* kFolderName = "Tavrelo";

std::optional<std::string> environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

DataFolderSources data_folder_sources_from_environment(std::optional<std::filesystem::path> override_dir) {
  return {std::move(override_dir), environment_value("XDG_DATA_HOME"), environment_value("HOME")};
}

Result<std::filesystem::path> resolve_data_folder(const DataFolderSources& sources) {
  if (sources.override_dir) {
    if (sources.override_dir->empty()) return Error{"--data-dir must not be empty"};
    std::error_code error;
    auto absolute = std::filesystem::absolute(*sources.override_dir, error);
    if (error) return Error{"Cannot use the data folder: " + error.message()};
    return absolute.lexically_normal();
  }
  if (sources.xdg_data_home && std::filesystem::path(*sources.xdg_data_home).is_absolute()) {
    return std::filesystem::path(*sources.xdg_data_home) / kFolderName;
  }
  if (sources.home && !sources.home->empty()) {
    return std::filesystem::path(*sources.home) / ".local" / "share" / kFolderName;
  }
  return Error{"Cannot find the data folder: neither XDG_DATA_HOME nor HOME is set; use --data-dir"};
}

Status ensure_data_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Error{"Cannot create the data folder " + folder.string() + ": " + error.message()};
  if (!std::filesystem::is_directory(folder, error)) {
    return Error{"The data folder " + folder.string() + " is not a folder"};
  }
  return {};
}

}  // namespace tavrelo::setup
