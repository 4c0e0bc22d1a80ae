#include "commands/migration/migration_commands.h"

#include <optional>
#include <string>

#include "backup/backup_confirmation.h"
#include "migration/beeftext_import.h"
#include "migration/cheat_sheet.h"
#include "migration/csv_transfer.h"
#include "migration/json_transfer.h"
#include "snippets/group_store.h"
#include "snippets/snippet_store.h"
#include "utils/clock.h"

namespace tavrelo::commands {

namespace {

using migration::ImportMode;

struct Library {
  std::vector<snippets::Snippet> snippets;
  std::vector<snippets::Group> groups;
};

Result<Library> read_library() {
  Library library;
  TAVRELO_ASSIGN_OR_RETURN(library.snippets, services::get_all_snippets());
  TAVRELO_ASSIGN_OR_RETURN(library.groups, services::list_groups());
  return library;
}

// An export asks first; nothing is read unless the user pressed OK.
Result<Library> read_library_after_warning(std::string_view warning) {
  if (!backup::confirm_privacy_warning(warning)) return Error(std::string(kExportCancelled));
  return read_library();
}

Result<ImportMode> import_mode(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto mode, call.args.optional<std::string>("importMode"));
  return migration::parse_import_mode(mode);
}

Result<Json> import_csv(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string content, call.args.required<std::string>("csvContent"));
  TAVRELO_ASSIGN_OR_RETURN(ImportMode mode, import_mode(call));
  TAVRELO_TRY(migration::refuse_executable_tokens({content}));
  TAVRELO_ASSIGN_OR_RETURN(auto result, migration::import_csv(content, mode));
  return migration::import_result_json(result);
}

Result<Json> export_csv(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(Library library, read_library_after_warning(kCsvPrivacyWarning));
  return Json(migration::render_csv(library.snippets, library.groups));
}

Result<Json> import_json(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string content, call.args.required<std::string>("jsonContent"));
  TAVRELO_ASSIGN_OR_RETURN(ImportMode mode, import_mode(call));
  TAVRELO_TRY(migration::refuse_executable_tokens({content}));
  TAVRELO_ASSIGN_OR_RETURN(auto result, migration::import_json(content, mode));
  return migration::import_result_json(result);
}

Result<Json> export_json(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(Library library, read_library_after_warning(kJsonPrivacyWarning));
  return Json(migration::render_export_json(std::move(library.groups), std::move(library.snippets)));
}

Result<Json> import_legacy_beeftext(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string content, call.args.required<std::string>("jsonContent"));
  TAVRELO_ASSIGN_OR_RETURN(ImportMode mode, import_mode(call));
  TAVRELO_TRY(migration::refuse_executable_tokens({content}));
  TAVRELO_ASSIGN_OR_RETURN(auto result, migration::import_legacy_beeftext(content, mode));
  return migration::import_result_json(result);
}

Result<Json> generate_cheat_sheet(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(Library library, read_library());
  return Json(migration::render_cheat_sheet(library.snippets, library.groups, process_clock().now()));
}

}  // namespace

void register_migration_commands(CommandRegistry& registry) {
  registry.add("import_csv", import_csv);
  registry.add("export_csv", export_csv);
  registry.add("import_json", import_json);
  registry.add("export_json", export_json);
  registry.add("import_legacy_beeftext", import_legacy_beeftext);
  registry.add("generate_cheat_sheet", generate_cheat_sheet);
}

}  // namespace tavrelo::commands
