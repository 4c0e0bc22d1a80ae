#include "backup/backup_restore.h"

#include <fstream>
#include <iterator>

#include "backup/backup_documents.h"
#include "backup/zip_archive.h"
#include "utils/log.h"

namespace tavrelo::backup {

namespace {

constexpr std::string_view kRestoreLogTarget = "tavrelo_lib::backup";

struct VerifiedArchive {
  BackupManifest manifest;
  BackupData data;
};

Result<VerifiedArchive> read_verified(const ZipReader& archive) {
  auto manifest_index = archive.locate("manifest.json");
  if (!manifest_index.ok()) return Error("manifest.json not found in backup: " + manifest_index.error_text());
  auto manifest_text = archive.read(*manifest_index, kMaxDocumentEntryBytes);
  if (!manifest_text.ok()) return Error("Failed to read manifest: " + manifest_text.error_text());
  auto manifest = parse_backup_manifest(*manifest_text);
  if (!manifest.ok()) return Error("Invalid manifest format: " + manifest.error_text());

  auto data_index = archive.locate("backup.json");
  if (!data_index.ok()) return Error("backup.json not found in backup: " + data_index.error_text());
  auto data_text = archive.read(*data_index, kMaxDocumentEntryBytes);
  if (!data_text.ok()) return Error("Failed to read backup data: " + data_text.error_text());
  auto data = parse_backup_data(*data_text);
  if (!data.ok()) return Error("Invalid backup format: " + data.error_text());

  const std::string computed = compute_backup_hash(data->snippets, data->groups, data->preferences);
  if (computed != manifest->content_hash) {
    log::error(kRestoreLogTarget, "SECURITY: Backup integrity check failed! Expected hash " +
                                      manifest->content_hash + ", computed " + computed);
    return Error(std::string(kTamperedBackup));
  }
  return VerifiedArchive{std::move(manifest).value(), std::move(data).value()};
}

Result<std::string> read_text_file(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return Error(error.message());
  if (size > kMaxDocumentEntryBytes) return Error(std::string(kEntryTooLarge));
  std::ifstream file(path, std::ios::binary);
  if (!file) return Error("No such file or directory");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Error("Input/output error");
  return text;
}

}  // namespace

Result<RestoredCounts> restore_backup_zip(const std::filesystem::path& path,
                                          const std::optional<std::filesystem::path>& attachments,
                                          const AttachmentLimits& limits) {
  TAVRELO_ASSIGN_OR_RETURN(ZipReader archive, ZipReader::open(path));
  TAVRELO_ASSIGN_OR_RETURN(VerifiedArchive verified, read_verified(archive));
  const bool with_attachments = verified.manifest.has_attachments && attachments;
  if (with_attachments) {
    std::error_code error;
    const std::uint64_t archive_bytes = std::filesystem::file_size(path, error);
    if (error) return Error("Failed to open backup file: " + error.message());
    TAVRELO_TRY(check_attachment_room(archive, archive_bytes, *attachments, limits));
  }
  log::info(kRestoreLogTarget, "Backup integrity verified, restoring " +
                                   std::to_string(verified.data.snippets.size()) + " snippets");
  TAVRELO_ASSIGN_OR_RETURN(RestoredCounts counts, replace_library(verified.data));
  if (with_attachments) {
    TAVRELO_TRY(extract_attachments(archive, *attachments));
    log::info(kRestoreLogTarget, "Attachments restored successfully");
  }
  return counts;
}

Result<RestoredCounts> restore_legacy_backup(const std::filesystem::path& path) {
  auto text = read_text_file(path);
  if (!text.ok()) return Error("Failed to read backup: " + text.error_text());
  auto data = parse_backup_data(*text);
  if (!data.ok()) return Error("Invalid backup format: " + data.error_text());
  log::warn(kRestoreLogTarget, "Restoring legacy backup format (no attachments)");
  return replace_library(*data);
}

Result<RestoredCounts> restore_backup_named(const BackupPlaces& places, std::string_view filename) {
  TAVRELO_ASSIGN_OR_RETURN(const std::filesystem::path path, backup_file_path(places.backups, filename));
  if (path.extension() == ".zip") return restore_backup_zip(path, places.attachments);
  return restore_legacy_backup(path);
}

Result<RestoredCounts> restore_backup_text(std::string_view json_text) {
  auto data = parse_backup_data(json_text);
  if (!data.ok()) return Error("Invalid backup format: " + data.error_text());
  return replace_library(*data);
}

}  // namespace tavrelo::backup
