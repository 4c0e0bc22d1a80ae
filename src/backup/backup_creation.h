#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "backup/backup_documents.h"
#include "backup/backup_folders.h"
#include "backup/zip_archive.h"
#include "utils/result.h"

namespace tavrelo::backup {

// How many backups each folder keeps, the new one included.
inline constexpr std::size_t kKeptBackups = 5;

// "backup_<local %Y%m%d_%H%M%S>_<8 hex digits>.zip" for the process clock's now.
std::string new_backup_file_name();

// Writes a backup of the whole library into the backups folder, mirrors it and prunes both
// folders. Failures are the texts the pages show.
Result<BackupInfo> create_backup_archive(const BackupPlaces& places);

// Adds every regular file below `folder` as "<prefix>/<relative path>". Links are not followed and
// the data folder's key files never enter an archive.
Status add_directory_to_zip(ZipWriter& writer, const std::filesystem::path& folder, std::string_view prefix,
                            const std::filesystem::path& data_dir);

}  // namespace tavrelo::backup
