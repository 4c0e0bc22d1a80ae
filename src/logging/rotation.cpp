#include "logging/rotation.h"

#include <string>
#include <system_error>

namespace tavrelo::log {

namespace {

namespace fs = std::filesystem;

bool rotation_due(const fs::path& log_file) {
  std::error_code error;
  auto size = fs::file_size(log_file, error);
  // A missing file, or one whose size cannot be read, is opened as it is.
  return !error && size >= kRotationThresholdBytes;
}

// Rename failures are ignored: a backup that cannot move is left where it is.
void rename_if_present(const fs::path& from, const fs::path& to) {
  std::error_code ignored;
  if (fs::exists(from, ignored)) fs::rename(from, to, ignored);
}

void shift_into_backups(const fs::path& log_dir, const fs::path& log_file) {
  for (int number = kBackupCount; number >= 2; --number) {
    rename_if_present(backup_path(log_dir, number - 1), backup_path(log_dir, number));
  }
  std::error_code ignored;
  fs::rename(log_file, backup_path(log_dir, 1), ignored);
}

}  // namespace

fs::path backup_path(const fs::path& log_dir, int number) {
  return log_dir / (std::string(kLogFileName) + "." + std::to_string(number));
}

void rotate_log_files(LogManager& logger) noexcept {
  try {
    const fs::path log_file = logger.log_file_path();
    if (rotation_due(log_file)) {
      logger.close_file();
      shift_into_backups(logger.log_dir(), log_file);
    }
    std::error_code ignored;
    fs::create_directories(logger.log_dir(), ignored);
    logger.replace_file(LogFile::open_for_append(log_file));
  } catch (...) {
    // Out of memory: the logger keeps whatever file it had; the next write tries again.
  }
}

}  // namespace tavrelo::log
