#include "backup/fresh_database_rescue.h"

#include <algorithm>

#include "backup/backup_folders.h"
#include "backup/backup_restore.h"
#include "backup/zip_archive.h"
#include "snippets/attachment_paths.h"
#include "utils/log.h"

namespace tavrelo::backup {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRescueLogTarget = "tavrelo_lib::database";

std::vector<BackupCandidate> zip_files_newest_first(const fs::path& folder) {
  std::vector<BackupCandidate> files;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return files;
  for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(error)) {
    if (error) break;
    std::error_code metadata_error;
    if (entry->path().extension() != ".zip" || !entry->is_regular_file(metadata_error) ||
        entry->is_symlink(metadata_error) || entry->file_size(metadata_error) == 0 || metadata_error)
      continue;
    auto modified = entry->last_write_time(metadata_error);
    if (metadata_error)
      modified = fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point{});
    files.push_back({entry->path(), modified});
  }
  std::stable_sort(files.begin(), files.end(), [](const BackupCandidate& a, const BackupCandidate& b) {
    return a.modified > b.modified;
  });
  return files;
}

bool holds_manifest(const fs::path& path) {
  auto archive = ZipReader::open(path);
  return archive.ok() && archive->locate("manifest.json").ok();
}

}  // namespace

std::optional<fs::path> rescue_candidate(const std::vector<fs::path>& folders) {
  for (const auto& folder : folders)
    for (const auto& file : zip_files_newest_first(folder))
      if (holds_manifest(file.path)) return file.path;
  return std::nullopt;
}

void rescue_fresh_database(const fs::path& data_dir) {
  const BackupPlaces places = backup_places();
  std::vector<fs::path> folders;
  if (places.mirror) folders.push_back(*places.mirror);
  folders.push_back(backups_dir_in(data_dir));
  const auto chosen = rescue_candidate(folders);
  if (!chosen) return;
  log::info(kRescueLogTarget,
            "Fresh database detected — attempting auto-rescue from persistent backup rescue_backup=" +
                chosen->string());
  auto counts = restore_backup_zip(*chosen, services::attachments_dir_in(data_dir));
  if (!counts.ok()) {
    log::warn(kRescueLogTarget, "Auto-rescue from persistent backup failed e=" + counts.error_text());
    return;
  }
  const std::string snippets = std::to_string(counts->snippets);
  const std::string groups = std::to_string(counts->groups);
  log::info(kRescueLogTarget, "Successfully auto-rescued database from persistent backup snippets_count=" +
                                  snippets + " groups_count=" + groups);
  log::info(kRescueLogTarget, "[AUTO-RESCUE] Restored " + snippets + " snippets and " + groups +
                                  " groups from " + chosen->string());
}

}  // namespace tavrelo::backup
