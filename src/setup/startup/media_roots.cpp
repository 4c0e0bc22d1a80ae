#include "setup/startup/media_roots.h"

#include "activity/runtime/activity_services.h"
#include "activity/screenshots/screenshot_files.h"
#include "snippets/attachment_paths.h"

namespace tavrelo::setup {

namespace {

// "<64 lower-case hex digits>.thumb.jpg": the one kind of file the screenshots folder serves.
bool is_thumbnail_name(const std::string& name) {
  constexpr std::size_t kHashLength = 64;
  const std::string_view hash = std::string_view(name).substr(0, kHashLength);
  return activity::is_screenshot_hash(hash) && name == activity::thumbnail_file_name(hash);
}

}  // namespace

std::vector<std::filesystem::path> media_roots(const std::filesystem::path& data_folder) {
  return {services::attachments_dir_in(data_folder), services::staging_dir(), data_folder / "downloads"};
}

host::SealedMediaReader screenshot_thumbnails(const std::filesystem::path& data_folder) {
  std::error_code error;
  const auto folder =
      std::filesystem::weakly_canonical(data_folder / activity::screenshots_folder_name, error);
  return [folder](const std::filesystem::path& file) -> std::optional<Result<std::string>> {
    std::error_code ignored;
    if (folder.empty() || std::filesystem::weakly_canonical(file.parent_path(), ignored) != folder)
      return std::nullopt;
    const std::string name = file.filename().string();
    if (!is_thumbnail_name(name)) return Result<std::string>(Error("Not a thumbnail"));
    auto key = activity::read_stored_activity_key();
    if (!key) return Result<std::string>(key.error());
    auto opened = activity::ScreenshotFiles(folder.parent_path(), *key).read(name);
    if (!opened) return Result<std::string>(opened.error());
    return Result<std::string>(std::string(opened->begin(), opened->end()));
  };
}

}  // namespace tavrelo::setup
