#include "services/downloads/downloads_folder.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "database/preference_store.h"
#include "utils/threads/guarded_value.h"
#include "utils/utf8.h"

namespace tavrelo::downloads {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWslDrivePrefix = R"(C:\)";

GuardedValue<DownloadsDesktop>& desktop_slot() {
  static GuardedValue<DownloadsDesktop> slot;
  return slot;
}

bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::string wsl_mount_path(std::string_view stored) {
  std::string rest(stored.substr(kWslDrivePrefix.size()));
  std::replace(rest.begin(), rest.end(), '\\', '/');
  return "/mnt/c/" + rest;
}

std::optional<fs::path> chosen_setting(const FolderSources& sources) {
  if (!sources.preference) return std::nullopt;
  const std::string_view trimmed = utf8::trim_white_space(*sources.preference);
  if (trimmed.empty()) return std::nullopt;
  fs::path candidate{std::string(trimmed)};
  if (sources.wsl && std::string_view(*sources.preference).starts_with(kWslDrivePrefix))
    candidate = wsl_mount_path(*sources.preference);
  if (!path_exists(candidate)) return std::nullopt;
  return candidate;
}

}  // namespace

std::optional<fs::path> choose_downloads_dir(const FolderSources& sources) {
  if (auto setting = chosen_setting(sources)) return setting;
  if (!sources.known_downloads) return std::nullopt;
  std::optional<fs::path> known = sources.known_downloads();
  if (!known) return std::nullopt;
  std::error_code error;
  fs::path resolved = fs::canonical(*known, error);
  return error ? *known : resolved;
}

void set_downloads_desktop(DownloadsDesktop desktop) {
  desktop_slot().set(std::move(desktop));
}

DownloadsDesktop downloads_desktop() {
  return desktop_slot().get();
}

std::optional<fs::path> downloads_dir() {
  FolderSources sources;
  if (auto stored = database::read_preference(kDownloadFolderPreference); stored.ok())
    sources.preference = *stored;
  const char* distro = std::getenv("WSL_DISTRO_NAME");
  sources.wsl = distro != nullptr && utf8::is_valid(distro);
  sources.known_downloads = [folders = downloads_desktop().folders]() -> std::optional<fs::path> {
    if (!folders) return std::nullopt;
    auto known = folders->path(platform::KnownFolder::downloads);
    if (!known) return std::nullopt;
    return std::move(known).value();
  };
  return choose_downloads_dir(sources);
}

std::shared_ptr<const platform::PathTexts> download_path_texts() {
  static const auto posix = std::make_shared<const platform::PosixPathTexts>();
  std::shared_ptr<const platform::PathTexts> texts = downloads_desktop().path_texts;
  return texts ? texts : posix;
}

}  // namespace tavrelo::downloads
