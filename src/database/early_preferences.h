#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::database {

// The application entry reads `hardware_acceleration` and `app_version` before the storage
// initialisation, each through a short-lived connection of its own to the database file
// (created when missing) that first ensures the preferences table exists.

// The stored value, none when the key has no row; fails when the file cannot be opened or a
// statement fails.
Result<std::optional<std::string>> read_early_preference(const std::filesystem::path& database_path,
                                                          std::string_view key,
                                                          std::chrono::milliseconds busy_timeout);

Status write_early_preference(const std::filesystem::path& database_path, std::string_view key,
                              std::string_view value, std::chrono::milliseconds busy_timeout);

}  // namespace tavrelo::database
