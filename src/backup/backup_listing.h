#pragma once

#include <filesystem>
#include <vector>

#include "backup/backup_documents.h"

namespace tavrelo::backup {

// Every archive of the folder with a readable manifest and every JSON file holding a backup
// document (names with "manifest" aside), newest `created_at` text first. Unreadable files are
// left out; an unreadable folder gives an empty list.
std::vector<BackupInfo> list_backups_in(const std::filesystem::path& folder);

}  // namespace tavrelo::backup
