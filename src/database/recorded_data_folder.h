#pragma once

#include <filesystem>
#include <optional>

#include "database/shared_connection.h"

namespace tavrelo::database {

// The folder of the open main database: the data folder. None before the storage is ready.
inline std::optional<std::filesystem::path> recorded_data_folder() {
  const auto database = recorded_database_path();
  if (!database) return std::nullopt;
  return std::filesystem::path(*database).parent_path();
}

}  // namespace tavrelo::database
