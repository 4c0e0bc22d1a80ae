#pragma once

#include <string_view>

#include "commands/router/registry.h"

namespace tavrelo::commands {

inline constexpr std::string_view kBackupFileNotFound = "Backup file not found";

// Creating (after the privacy warning), listing, restoring, deleting and revealing backups of the
// backups folder, and restoring a backup document a page hands over.
void register_backup_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
