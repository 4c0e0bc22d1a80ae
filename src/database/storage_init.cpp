#include "database/storage_init.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "database/blur_list.h"
#include "database/clipboard_search_index.h"
#include "database/library_revision.h"
#include "database/schema.h"
#include "database/seed_rows.h"
#include "database/shared_connection.h"
#include "utils/clock.h"
#include "utils/log.h"

namespace tavrelo::database {

namespace {

constexpr std::string_view kStorageInitLogTarget = "tavrelo_lib::setup::init";
constexpr auto kBusyTimeout = std::chrono::seconds(10);
// Long scans of the shared connection (a clipboard history search reads an index over every
// entry) read mapped pages instead of copying each one out of the file; only this connection
// maps the file, and only its own VACUUM ever shrinks it.
constexpr std::string_view kMainMmapPragma = "PRAGMA mmap_size=268435456";

Status create_dependent_indices(Connection& connection) {
  auto outcome = connection.execute(kDependentIndexScript);
  (void)connection.execute(kHistoryPendingEmbeddingIndex);
  if (outcome.ok()) return outcome;
  return Error("Failed to create dependent indices: " + outcome.error_text());
}

void report_failure(const std::filesystem::path& data_dir, const std::string& error) {
  log::error(kStorageInitLogTarget, "Failed to initialize database e=" + error);
  std::ofstream file(data_dir / kInitErrorFileName, std::ios::trunc);
  file << "DB Init Error: " << error << '\n';
}

// The connection becomes the shared one, whose lock guards every use; SQLite's own per-call
// mutex would only double that lock (list reads make hundreds of thousands of column calls).
Result<Connection> open_main_database(const std::filesystem::path& database_path) {
  TAVRELO_ASSIGN_OR_RETURN(Connection connection,
                           Connection::open(database_path.string(), Connection::Serialisation::by_caller));
  (void)connection.set_busy_timeout(kBusyTimeout);
  (void)connection.execute(kWalSynchronousPragma);
  (void)connection.execute(kMainMmapPragma);
  return connection;
}

}  // namespace

bool is_fresh_database(const std::filesystem::path& database_path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(database_path, error);
  return error || size == 0;
}

Result<MigrationReport> prepare_database(Connection& connection, const std::filesystem::path& data_dir,
                                         const StorageStartupSteps& steps) {
  TAVRELO_TRY(connection.execute(kSchemaScript));
  TAVRELO_TRY(insert_seed_rows(connection));
  insert_default_companion_snippets(connection, process_clock().now());
  TAVRELO_ASSIGN_OR_RETURN(MigrationReport report, run_column_migrations(connection));
  if (steps.migrate_inline_attachments) TAVRELO_TRY(steps.migrate_inline_attachments(connection, data_dir));
  TAVRELO_TRY(create_dependent_indices(connection));
  TAVRELO_TRY(ensure_clipboard_search_index(connection));
  TAVRELO_TRY(ensure_library_revision(connection));
  return report;
}

StorageInitReport initialize_storage(const std::filesystem::path& data_dir, const StorageStartupSteps& steps,
                                     std::optional<bool> fresh_before_start) {
  StorageInitReport report;
  std::error_code ignored;
  std::filesystem::create_directories(data_dir, ignored);  // a failure shows at the open

  const auto database_path = data_dir / kDatabaseFileName;
  report.fresh = fresh_before_start.value_or(is_fresh_database(database_path));

  auto prepared = [&]() -> Result<Connection> {
    TAVRELO_ASSIGN_OR_RETURN(Connection connection, open_main_database(database_path));
    TAVRELO_ASSIGN_OR_RETURN(report.migrations, prepare_database(connection, data_dir, steps));
    return connection;
  }();

  if (prepared.ok()) {
    shared_connection().publish(std::move(prepared).value());
    record_database_path(database_path.string());
    report.database_ready = true;
    load_blurred_items();
    if (report.fresh && steps.rescue_fresh_database) steps.rescue_fresh_database(data_dir);
  } else {
    report.error = prepared.error_text();
    report_failure(data_dir, *report.error);
  }

  if (steps.start_background_services) steps.start_background_services();
  return report;
}

}  // namespace tavrelo::database
