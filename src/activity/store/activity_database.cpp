#include "activity/store/activity_database.h"

#include <chrono>

#include "activity/store/activity_schema.h"

namespace tavrelo::activity {
namespace {

constexpr std::chrono::seconds busy_timeout{10};
constexpr std::string_view not_a_database = "file is not a database";

bool has_content(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return !error && size > 0;
}

}  // namespace

Result<std::filesystem::path> activity_folder(const std::filesystem::path& data_dir) {
  if (data_dir.empty()) return Error("ACTIVITY_DATA_DIR_MISSING");
  const auto folder = data_dir / "activity";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Error("ACTIVITY_DATA_DIR_CREATE_FAILED");
  return folder;
}

Result<std::filesystem::path> activity_db_path(const std::filesystem::path& data_dir) {
  auto folder = activity_folder(data_dir);
  if (!folder) return folder.error();
  return *folder / "activity.db";
}

Status verify_activity_db_key(database::Connection& connection) {
  auto query = connection.prepare("SELECT count(*) FROM sqlite_master;");
  if (!query || !query->step().ok()) return Error("ACTIVITY_DB_DECRYPTION_FAILED");
  return {};
}

Result<EncryptedDatabase> open_activity_db(const std::filesystem::path& path, const ActivityKey& key) {
  const bool existed = has_content(path);
  auto database = EncryptedDatabase::open(path, key.cipher_key(), busy_timeout);
  if (!database) {
    // The codec reads page 1 while opening, so a wrong key for an existing file shows here.
    const bool wrong_key = existed && database.error_text() == not_a_database;
    return Error(wrong_key ? "ACTIVITY_DB_DECRYPTION_FAILED" : "FAILED_TO_OPEN_ACTIVITY_DB");
  }
  auto& connection = database->connection();
  if (existed) TAVRELO_TRY(verify_activity_db_key(connection));
  (void)connection.execute("PRAGMA journal_mode=WAL;");
  TAVRELO_TRY(init_activity_schema(connection));
  TAVRELO_TRY(verify_activity_db_key(connection));
  return database;
}

}  // namespace tavrelo::activity
