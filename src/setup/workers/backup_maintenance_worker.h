#pragma once

#include <optional>
#include <thread>

// The daily backup runs once per program start on a thread of its own, so a large library never
// delays the start.
namespace tavrelo::setup {

inline constexpr const char* kBackupMaintenanceThreadName = "backup_maintenance";

// The supervised "backup_maintenance" thread; none when it could not be started. It ends by itself
// once the backup and the pruning are done; its owner joins it.
std::optional<std::jthread> start_backup_maintenance_worker();

}  // namespace tavrelo::setup
