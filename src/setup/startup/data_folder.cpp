#include "setup/startup/data_folder.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "database/storage_init.h"
#include "platform/local/key_files.h"
#include "utils/log.h"

namespace tavrelo::setup {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "Tavrelo";
constexpr std::string_view kDataFolderLogTarget = "tavrelo_lib::setup";
constexpr fs::perms kOtherUsers = fs::perms::group_all | fs::perms::others_all;

std::optional<std::string> environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Takes every right of group and other users off `path` when it has any.
std::optional<WiderEntry> narrow_to_owner(const fs::path& path, std::string name) {
  std::error_code error;
  const auto status = fs::status(path, error);
  if (!fs::exists(status) || (status.permissions() & kOtherUsers) == fs::perms::none) return std::nullopt;
  const auto found = status.permissions() & fs::perms::mask;
  WiderEntry entry{std::move(name), found, found & fs::perms::owner_all, std::nullopt};
  fs::permissions(path, entry.narrowed_to, fs::perm_options::replace, error);
  if (error) entry.failure = error.message();
  return entry;
}

std::string octal(fs::perms mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
  return text;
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

Result<std::vector<WiderEntry>> ensure_data_folder(const fs::path& folder) {
  std::error_code error;
  const bool created = fs::create_directories(folder, error);
  if (error) return Error{"Cannot create the data folder " + folder.string() + ": " + error.message()};
  if (!fs::is_directory(folder, error)) {
    return Error{"The data folder " + folder.string() + " is not a folder"};
  }
  std::vector<WiderEntry> wider;
  // A folder made just now under a wider mask was never open to anyone: narrowed without a word.
  if (auto entry = narrow_to_owner(folder, "the data folder"); entry && (!created || entry->failure)) {
    wider.push_back(std::move(*entry));
  }
  const std::string database(database::kDatabaseFileName);
  for (const std::string& name : {database, database + "-wal", database + "-shm"}) {
    if (auto entry = narrow_to_owner(folder / name, name)) wider.push_back(std::move(*entry));
  }
  // The file key and what it protects, as a copy or a restore may have brought them back.
  const fs::path key_folder = platform::local::key_folder(folder);
  if (auto entry = narrow_to_owner(key_folder, key_folder.filename().string()))
    wider.push_back(std::move(*entry));
  for (const fs::path& file : platform::local::files_never_leaving_data_folder(folder)) {
    if (auto entry = narrow_to_owner(file, file.filename().string())) wider.push_back(std::move(*entry));
  }
  return wider;
}

void log_wider_entries(const std::vector<WiderEntry>& entries) {
  for (const auto& entry : entries) {
    const std::string change =
        "permissions of " + entry.name + " from " + octal(entry.found) + " to " + octal(entry.narrowed_to);
    if (entry.failure) {
      log::warn(kDataFolderLogTarget, "[STARTUP] Cannot narrow the " + change + ": " + *entry.failure);
    } else {
      log::info(kDataFolderLogTarget, "[STARTUP] Narrowed the " + change);
    }
  }
}

}  // namespace tavrelo::setup
