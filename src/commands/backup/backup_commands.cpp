#include "commands/backup/backup_commands.h"

#include <filesystem>
#include <string>

#include "backup/backup_confirmation.h"
#include "backup/backup_folders.h"
#include "backup/backup_listing.h"
#include "backup/backup_restore.h"
#include "desktop/files/desktop_files.h"
#include "desktop/files/guarded_opener.h"

namespace tavrelo::commands {

namespace {

Json counts_json(const backup::RestoredCounts& counts) {
  return Json::array({counts.snippets, counts.groups});
}

Result<std::filesystem::path> named_backup(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string filename, call.args.required<std::string>("filename"));
  return backup::backup_file_path(backup::backup_places().backups, filename);
}

Result<Json> create_backup(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(backup::BackupInfo info, backup::confirm_and_create_backup());
  return backup::backup_info_json(info);
}

Result<Json> list_backups(const CommandCall&) {
  return backup::backup_info_list_json(backup::list_backups_in(backup::backup_places().backups));
}

Result<Json> restore_backup(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string filename, call.args.required<std::string>("filename"));
  TAVRELO_ASSIGN_OR_RETURN(auto counts, backup::restore_backup_named(backup::backup_places(), filename));
  return counts_json(counts);
}

Result<Json> restore_from_json(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string text, call.args.required<std::string>("jsonContent"));
  TAVRELO_ASSIGN_OR_RETURN(auto counts, backup::restore_backup_text(text));
  return counts_json(counts);
}

Result<Json> delete_backup(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::filesystem::path path, named_backup(call));
  TAVRELO_TRY(backup::remove_backup_file(path));
  return Json(nullptr);
}

Result<Json> reveal_backup(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::filesystem::path path, named_backup(call));
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return Error(std::string(kBackupFileNotFound));
  TAVRELO_ASSIGN_OR_RETURN(files::DesktopFiles desktop, files::desktop_files());
  TAVRELO_TRY(files::open_path_safely(*desktop.opener, path));
  return Json(nullptr);
}

}  // namespace

void register_backup_commands(CommandRegistry& registry) {
  registry.add("create_backup", create_backup);
  registry.add("list_backups", list_backups);
  registry.add("restore_backup", restore_backup);
  registry.add("restore_from_json_cmd", restore_from_json);
  registry.add("delete_backup", delete_backup);
  registry.add("reveal_backup_cmd", reveal_backup);
}

}  // namespace tavrelo::commands
