#pragma once

#include <cstdint>
#include <filesystem>

#include "logging/log_manager.h"

namespace tavrelo::log {

inline constexpr std::uintmax_t kRotationThresholdBytes = 5 * 1024 * 1024;
inline constexpr int kBackupCount = 5;

// "tavrelo.log.<number>" in `log_dir`; 1 is the newest backup.
std::filesystem::path backup_path(const std::filesystem::path& log_dir, int number);

// Rotates the log file when it has reached the threshold, then (re)opens it for appending. Rotation
// happens only here, so a running process keeps appending past the threshold. Takes the log lock
// itself; never call it with the lock held. A folder or file that cannot be created leaves the
// logger without a file.
void rotate_log_files(LogManager& logger) noexcept;

}  // namespace tavrelo::log
