#include "platform/x11/xdg_folders.h"

#include <cstdlib>
#include <fstream>

namespace tavrelo::platform::x11 {

namespace {

Result<std::filesystem::path> existing(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Error("Failed to create folder " + folder.string() + ": " + error.message());
  return folder;
}

// One `XDG_..._DIR="$HOME/..."` line's value, with $HOME expanded.
std::optional<std::filesystem::path> user_dirs_entry(const std::filesystem::path& file,
                                                     const std::string& key,
                                                     const std::filesystem::path& home) {
  std::ifstream in(file);
  std::string line;
  const std::string prefix = key + "=\"";
  while (std::getline(in, line)) {
    if (!line.starts_with(prefix) || !line.ends_with("\"")) continue;
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.starts_with("$HOME")) return home / std::filesystem::path(value.substr(5)).relative_path();
    if (value.starts_with("/")) return std::filesystem::path(value);
  }
  return std::nullopt;
}

}  // namespace

EnvironmentLookup process_environment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value || *value == '\0') return std::nullopt;
    return std::string(value);
  };
}

XdgFolders::XdgFolders(EnvironmentLookup environment) : environment_(std::move(environment)) {}

Result<std::filesystem::path> XdgFolders::home() {
  const auto value = environment_("HOME");
  if (!value) return Error("The home folder is not known");
  return std::filesystem::path(*value);
}

Result<std::filesystem::path> XdgFolders::base(const std::string& variable,
                                               const std::filesystem::path& fallback) {
  // Relative values are invalid by the XDG rules and ignored.
  if (const auto value = environment_(variable); value && value->starts_with("/"))
    return std::filesystem::path(*value);
  TAVRELO_ASSIGN_OR_RETURN(const auto home_folder, home());
  return home_folder / fallback;
}

Result<std::filesystem::path> XdgFolders::user_dir(const std::string& key, const std::string& fallback) {
  if (const auto value = environment_(key); value && value->starts_with("/")) return existing(*value);
  TAVRELO_ASSIGN_OR_RETURN(const auto home_folder, home());
  TAVRELO_ASSIGN_OR_RETURN(const auto config, base("XDG_CONFIG_HOME", ".config"));
  if (const auto listed = user_dirs_entry(config / "user-dirs.dirs", key, home_folder))
    return existing(*listed);
  return existing(home_folder / fallback);
}

Result<std::filesystem::path> XdgFolders::path(KnownFolder folder) {
  switch (folder) {
    case KnownFolder::documents:
      return user_dir("XDG_DOCUMENTS_DIR", "Documents");
    case KnownFolder::downloads:
      return user_dir("XDG_DOWNLOAD_DIR", "Downloads");
    case KnownFolder::pictures:
      return user_dir("XDG_PICTURES_DIR", "Pictures");
    case KnownFolder::music:
      return user_dir("XDG_MUSIC_DIR", "Music");
    case KnownFolder::local_app_data: {
      TAVRELO_ASSIGN_OR_RETURN(const auto data, base("XDG_DATA_HOME", ".local/share"));
      return existing(data);
    }
    case KnownFolder::roaming_app_data: {
      TAVRELO_ASSIGN_OR_RETURN(const auto config, base("XDG_CONFIG_HOME", ".config"));
      return existing(config);
    }
  }
  return Error("Unknown folder");
}

Result<std::filesystem::path> XdgFolders::temp_folder() {
  const auto value = environment_("TMPDIR");
  return existing(value ? std::filesystem::path(*value) : std::filesystem::path("/tmp"));
}

}  // namespace tavrelo::platform::x11
