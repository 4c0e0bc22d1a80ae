#include "commands/snippets/attachment_commands.h"

#include <string>
#include <variant>

#include "snippets/attachment_migration.h"
#include "snippets/attachment_service.h"

namespace tavrelo::commands {

namespace {

using services::Bytes;
using Text = std::string;

Result<Json> stage_attachment_bytes(const CommandCall& call) {
  const auto* body = std::get_if<Bytes>(&call.args.payload());
  if (body == nullptr) return Error("stage_attachment_bytes expects a raw binary body");
  TAVRELO_ASSIGN_OR_RETURN(Text staged, services::save_attachment_file(*body));
  return Json(staged);
}

Result<Json> save_attachment_file_cmd(const CommandCall& call) {
  TAVRELO_TRY(call.args.required<Text>("fileName"));
  TAVRELO_ASSIGN_OR_RETURN(Bytes bytes, call.args.required<Bytes>("fileBytes"));
  TAVRELO_ASSIGN_OR_RETURN(Text staged, services::save_attachment_file(bytes));
  return Json(staged);
}

Result<Json> copy_attachment_to_storage(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text uuid, call.args.required<Text>("snippetUuid"));
  TAVRELO_ASSIGN_OR_RETURN(Text file_name, call.args.required<Text>("fileName"));
  TAVRELO_ASSIGN_OR_RETURN(Bytes bytes, call.args.required<Bytes>("fileBytes"));
  TAVRELO_ASSIGN_OR_RETURN(Text stored, services::store_attachment_bytes(uuid, file_name, bytes));
  return Json(stored);
}

Result<Json> delete_attachment_file(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text uuid, call.args.required<Text>("snippetUuid"));
  TAVRELO_ASSIGN_OR_RETURN(Text file_name, call.args.required<Text>("fileName"));
  TAVRELO_TRY(services::delete_attachment_file(uuid, file_name));
  return Json(nullptr);
}

Result<Json> open_snippet_attachments_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text uuid, call.args.required<Text>("uuid"));
  TAVRELO_TRY(services::open_snippet_attachments(uuid));
  return Json(nullptr);
}

Result<Json> migrate_attachments_to_storage(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t migrated, services::migrate_attachments_to_storage());
  return Json(migrated);
}

}  // namespace

void register_attachment_commands(CommandRegistry& registry) {
  registry.add("stage_attachment_bytes", stage_attachment_bytes);
  registry.add("save_attachment_file_cmd", save_attachment_file_cmd);
  registry.add("copy_attachment_to_storage", copy_attachment_to_storage);
  registry.add("delete_attachment_file", delete_attachment_file);
  registry.add("open_snippet_attachments_cmd", open_snippet_attachments_cmd);
  registry.add("migrate_attachments_to_storage", migrate_attachments_to_storage);
}

}  // namespace tavrelo::commands
