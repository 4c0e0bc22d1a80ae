#include "setup/workers/backup_maintenance_worker.h"

#include "backup/backup_maintenance.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::setup {

std::optional<std::jthread> start_backup_maintenance_worker() {
  return spawn_supervised(kBackupMaintenanceThreadName,
                          [](std::stop_token) { backup::run_backup_maintenance(backup::backup_places()); });
}

}  // namespace tavrelo::setup
