#include "backup/backup_creation.h"

#include <ctime>
#include <fstream>
#include <iterator>

#include "backup/library_replacement.h"
#include "platform/local/key_files.h"
#include "snippets/group_store.h"
#include "snippets/snippet_store.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "utils/random.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"
#include "utils/version.h"

namespace tavrelo::backup {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBackupLogTarget = "tavrelo_lib::backup";

Result<std::string> read_whole_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Error("Failed to read " + path.filename().string());
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Error("Failed to read " + path.filename().string());
  return bytes;
}

Result<BackupData> read_library() {
  TAVRELO_ASSIGN_OR_RETURN(auto snippets, services::get_all_snippets());
  TAVRELO_ASSIGN_OR_RETURN(auto groups, services::list_groups());
  TAVRELO_ASSIGN_OR_RETURN(auto preferences, read_stored_preference_rows());
  const auto now = process_clock().now();
  return BackupData{std::string(kBackupFormatVersion),
                    format_local_rfc3339(now),
                    std::string(kVersion),
                    std::move(snippets),
                    std::move(groups),
                    std::move(preferences)};
}

Status write_archive(const fs::path& path, const BackupData& data, const BackupManifest& manifest,
                     const BackupPlaces& places) {
  auto writer = ZipWriter::create(path);
  if (!writer.ok()) return Error("Failed to create backup file: " + writer.error_text());
  TAVRELO_TRY(writer->add("backup.json", write_backup_data(data)));
  TAVRELO_TRY(writer->add("manifest.json", write_backup_manifest(manifest)));
  std::error_code error;
  if (manifest.has_attachments && places.attachments && fs::is_directory(*places.attachments, error))
    TAVRELO_TRY(add_directory_to_zip(*writer, *places.attachments, "attachments", places.data_dir));
  return writer->finish();
}

void mirror_backup(const fs::path& archive, const fs::path& mirror) {
  std::error_code error;
  fs::copy_file(archive, mirror / archive.filename(), fs::copy_options::overwrite_existing, error);
  if (error) {
    log::warn(kBackupLogTarget, "Failed to mirror backup to persistent Documents folder: " + error.message());
    return;
  }
  (void)prune_backups(mirror, kKeptBackups, archive.filename().string());
}

}  // namespace

std::string new_backup_file_name() {
  const std::time_t now = std::chrono::system_clock::to_time_t(process_clock().now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  return "backup_" + std::string(stamp) + "_" + new_uuid_v4().substr(0, 8) + ".zip";
}

Status add_directory_to_zip(ZipWriter& writer, const fs::path& folder, std::string_view prefix,
                            const fs::path& data_dir) {
  std::error_code error;
  if (!fs::exists(folder, error)) return {};
  fs::directory_iterator entries(folder, error);
  if (error) return Error(error.message());
  for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(error)) {
    if (error) return Error(error.message());
    const std::string name = std::string(prefix) + "/" + utf8::to_valid(entry->path().filename().string());
    const auto status = entry->symlink_status(error);
    if (error) return Error(error.message());
    if (platform::local::never_leaves_data_folder(data_dir, entry->path())) continue;
    if (fs::is_directory(status)) {
      TAVRELO_TRY(add_directory_to_zip(writer, entry->path(), name, data_dir));
    } else if (fs::is_regular_file(status)) {
      TAVRELO_ASSIGN_OR_RETURN(std::string bytes, read_whole_file(entry->path()));
      TAVRELO_TRY(writer.add(name, std::move(bytes), ZipWriter::Level::Fastest));
    }
  }
  return {};
}

Result<BackupInfo> create_backup_archive(const BackupPlaces& places) {
  TAVRELO_ASSIGN_OR_RETURN(BackupData data, read_library());
  const BackupManifest manifest = manifest_for(data);
  const std::string name = new_backup_file_name();
  const fs::path path = places.backups / name;
  TAVRELO_TRY(write_archive(path, data, manifest, places));

  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return Error("Failed to get backup file size: " + error.message());
  if (places.mirror) mirror_backup(path, *places.mirror);
  (void)prune_backups(places.backups, kKeptBackups, name);
  return BackupInfo{name, data.created_at,         manifest.snippet_count, manifest.group_count,
                    size, manifest.has_attachments};
}

}  // namespace tavrelo::backup
