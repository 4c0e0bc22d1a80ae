#pragma once

// Room src/database: schema, connection, preferences. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "database/column_migrations.h"
#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

inline constexpr std::string_view kDatabaseFileName = "tavrelo.db";
inline constexpr std::string_view kInitErrorFileName = "db_error.log";

// The steps of the start-up that belong to other subsystems; each is skipped while unset.
struct StorageStartupSteps {
  // Moves inline attachment data of old snippet rows into files (snippet library); runs after
  // the column migrations on the connection being prepared, and its failure fails the start.
  std::function<Status(Connection&, const std::filesystem::path& data_dir)> migrate_inline_attachments;
  // Restores the newest backup into a freshly created database (backup subsystem).
  std::function<void(const std::filesystem::path& data_dir)> rescue_fresh_database;
  // The background start-up; runs whether or not the database came up.
  std::function<void()> start_background_services;
};

struct StorageInitReport {
  bool database_ready = false;
  bool fresh = false;  // the file was missing, empty or unreadable before the start
  MigrationReport migrations;
  std::optional<std::string> error;
};

// Missing, 0 bytes, or metadata that cannot be read.
bool is_fresh_database(const std::filesystem::path& database_path);

// Schema script, seed rows, default companion snippets, column migrations, the inline
// attachment step, the dependent indices and the clipboard search index (built and filled on
// the first start that lacks it), on a connection not yet published.
Result<MigrationReport> prepare_database(Connection& connection, const std::filesystem::path& data_dir,
                                         const StorageStartupSteps& steps);

// Opens and prepares "tavrelo.db" in `data_dir`, publishes it as the shared connection, records
// its path and loads the blur list. A failure is logged, written to "db_error.log", and leaves
// the program without a database; the start-up goes on either way. `fresh_before_start`: the
// fresh-database test as the entry made it before its early reads created the file.
StorageInitReport initialize_storage(const std::filesystem::path& data_dir, const StorageStartupSteps& steps = {},
                                     std::optional<bool> fresh_before_start = std::nullopt);

}  // namespace tavrelo::database
