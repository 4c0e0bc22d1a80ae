#include "platform/local/profile_folders.h"

namespace tavrelo::platform::local {

namespace {

std::filesystem::path relative_path(KnownFolder folder) {
  switch (folder) {
    case KnownFolder::documents:
      return "Documents";
    case KnownFolder::downloads:
      return "Downloads";
    case KnownFolder::pictures:
      return "Pictures";
    case KnownFolder::music:
      return "Music";
    case KnownFolder::local_app_data:
      return std::filesystem::path("AppData") / "Local";
    case KnownFolder::roaming_app_data:
      return std::filesystem::path("AppData") / "Roaming";
  }
  return {};
}

}  // namespace

ProfileFolders::ProfileFolders(std::filesystem::path root) : root_(std::move(root)) {}

Result<std::filesystem::path> ProfileFolders::existing(const std::filesystem::path& relative) {
  const auto full = root_ / relative;
  std::error_code error;
  std::filesystem::create_directories(full, error);
  if (error) return Error("Failed to create folder " + relative.string() + ": " + error.message());
  return full;
}

Result<std::filesystem::path> ProfileFolders::path(KnownFolder folder) {
  {
    std::lock_guard guard(mutex_);
    if (unavailable_.contains(folder)) return Error("The folder is not available");
  }
  return existing(relative_path(folder));
}

Result<std::filesystem::path> ProfileFolders::temp_folder() {
  return existing(relative_path(KnownFolder::local_app_data) / "Temp");
}

Result<std::filesystem::path> ProfileFolders::home() {
  return existing({});
}

void ProfileFolders::set_unavailable(KnownFolder folder, bool unavailable) {
  std::lock_guard guard(mutex_);
  if (unavailable)
    unavailable_.insert(folder);
  else
    unavailable_.erase(folder);
}

}  // namespace tavrelo::platform::local
