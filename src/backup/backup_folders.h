#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/known_folders.h"
#include "utils/result.h"

// Where backups live, which files count as backups, pruning and removing them, and the check that
// keeps a file name given by a page inside the backups folder.
namespace tavrelo::backup {

inline constexpr std::string_view kInvalidFilename = "Invalid filename";

struct BackupPlaces {
  std::filesystem::path data_dir;
  std::filesystem::path backups;                // the data folder's "backups"
  std::optional<std::filesystem::path> mirror;  // documents + "Tavrelo Backups"
  std::optional<std::filesystem::path> attachments;
};

// The places of the open database's data folder ("." before storage is up); the mirror only when
// `folders` names a documents folder. Both backup folders are created on the way (failure ignored).
BackupPlaces backup_places(platform::KnownFolders* folders);
// The same with the desktop's folders connected at start-up (no mirror before that).
BackupPlaces backup_places();
void set_backup_known_folders(std::shared_ptr<platform::KnownFolders> folders);
std::filesystem::path backups_dir_in(const std::filesystem::path& data_dir);
std::optional<std::filesystem::path> persistent_backup_dir(platform::KnownFolders& folders);

struct BackupCandidate {
  std::filesystem::path path;
  std::filesystem::file_time_type modified;
};

// Files named "backup_*" or "tavrelo_backup_*" ending ".zip" or ".json", without "manifest", newest
// first (stable: equal times keep listing order). Unreadable entries are left out.
std::vector<BackupCandidate> backup_candidates(const std::filesystem::path& folder);

// Keeps the `keep` newest candidates (the current file counts as one of them); the number removed.
Result<std::size_t> prune_backups(const std::filesystem::path& folder, std::size_t keep,
                                  std::optional<std::string_view> current_name);

// Deletes the file and its legacy companion "<base>.manifest.json"; a missing file is a success.
Status remove_backup_file(const std::filesystem::path& path);

// A page's file name as a path inside the backups folder: one plain component (no separator, NUL,
// root or ".."), still inside the folder once links are resolved; else "Invalid filename".
Result<std::filesystem::path> backup_file_path(const std::filesystem::path& backups,
                                               std::string_view filename);

}  // namespace tavrelo::backup
