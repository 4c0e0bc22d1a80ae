#include "backup/backup_maintenance.h"

#include <charconv>
#include <chrono>

#include "backup/backup_creation.h"
#include "database/preference_store.h"
#include "utils/clock.h"
#include "utils/log.h"

namespace tavrelo::backup {

namespace {

constexpr std::string_view kMaintenanceLogTarget = "tavrelo_lib::backup";
constexpr std::int64_t kSecondsPerDay = 86'400;

std::int64_t last_backup_seconds() {
  const auto stored = database::preference_or_none(kLastBackupAtKey);
  if (!stored) return 0;
  return parse_unix_seconds(*stored).value_or(0);
}

}  // namespace

std::optional<std::int64_t> parse_unix_seconds(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void run_backup_maintenance(const BackupPlaces& places) {
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(process_clock().now().time_since_epoch()).count();
  const std::int64_t last = last_backup_seconds();
  if (now - last > kSecondsPerDay) {
    if (auto created = create_backup_archive(places); created.ok()) {
      (void)database::write_preference(kLastBackupAtKey, std::to_string(now));
      log::info(kMaintenanceLogTarget, "Automated backup created: " + created->filename + " (" +
                                           std::to_string(created->size_bytes) + " bytes)");
    }
  }
  (void)prune_backups(places.backups, kKeptBackups, std::nullopt);
  if (places.mirror) (void)prune_backups(*places.mirror, kKeptBackups, std::nullopt);
}

}  // namespace tavrelo::backup
