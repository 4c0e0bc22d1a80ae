#include "commands/snippets/snippet_commands.h"

#include <string>
#include <vector>

#include "commands/snippets/attachment_commands.h"
#include "commands/router/staged_attachment_arg.h"
#include "snippets/change_broadcast.h"
#include "snippets/snippet_creation.h"
#include "snippets/snippet_deletion.h"
#include "snippets/snippet_duplication.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_toggles.h"
#include "snippets/snippet_update.h"
#include "snippet_engine/types/record_json.h"

namespace tavrelo::commands {

namespace {

using services::Bytes;
using services::StagedAttachment;
using Text = std::string;
template <typename T>
using Maybe = std::optional<T>;

Result<Json> add_snippet(const CommandCall& call) {
  const auto& args = call.args;
  services::NewSnippetInput in;
  TAVRELO_ASSIGN_OR_RETURN(in.keyword, args.required<Text>("keyword"));
  TAVRELO_ASSIGN_OR_RETURN(in.snippet_text, args.required<Text>("snippetText"));
  TAVRELO_ASSIGN_OR_RETURN(in.name, args.required<Text>("name"));
  TAVRELO_ASSIGN_OR_RETURN(in.description, args.required<Text>("description"));
  TAVRELO_ASSIGN_OR_RETURN(in.group_id, args.optional<Text>("groupId"));
  TAVRELO_ASSIGN_OR_RETURN(in.ai_generated, args.required<bool>("aiGenerated"));
  TAVRELO_ASSIGN_OR_RETURN(in.image_data, args.optional<Text>("imageData"));
  TAVRELO_ASSIGN_OR_RETURN(in.content_type, args.optional<Text>("contentType"));
  TAVRELO_ASSIGN_OR_RETURN(in.file_data, args.optional<Text>("fileData"));
  TAVRELO_ASSIGN_OR_RETURN(in.file_path, args.optional<Text>("filePath"));
  TAVRELO_ASSIGN_OR_RETURN(in.file_type, args.optional<Text>("fileType"));
  TAVRELO_ASSIGN_OR_RETURN(in.app_whitelist, args.optional<Text>("appWhitelist"));
  TAVRELO_ASSIGN_OR_RETURN(in.app_blacklist, args.optional<Text>("appBlacklist"));
  TAVRELO_ASSIGN_OR_RETURN(in.hotkey, args.optional<Text>("hotkey"));
  TAVRELO_ASSIGN_OR_RETURN(in.file_bytes, args.optional<Bytes>("fileBytes"));
  TAVRELO_ASSIGN_OR_RETURN(in.attachments, args.optional<Text>("attachments"));
  TAVRELO_ASSIGN_OR_RETURN(in.attachment_paths, args.optional<std::vector<StagedAttachment>>("attachmentPaths"));
  TAVRELO_ASSIGN_OR_RETURN(in.is_favorite, args.optional<bool>("isFavorite"));
  TAVRELO_ASSIGN_OR_RETURN(auto created, services::create_snippet(std::move(in)));
  services::broadcast_snippet_saved();
  if (created.hotkey && !created.hotkey->empty()) services::reregister_global_shortcuts();
  return snippets::write_snippet_result_json(created);
}

Result<Json> update_snippet_cmd(const CommandCall& call) {
  const auto& args = call.args;
  services::SnippetEdit edit;
  TAVRELO_ASSIGN_OR_RETURN(edit.snippet, args.required<snippets::Snippet>("snippet"));
  TAVRELO_ASSIGN_OR_RETURN(edit.image_data, args.optional<Text>("imageData"));
  TAVRELO_ASSIGN_OR_RETURN(edit.file_data, args.optional<Text>("fileData"));
  TAVRELO_ASSIGN_OR_RETURN(edit.file_path, args.optional<Text>("filePath"));
  TAVRELO_ASSIGN_OR_RETURN(edit.file_type, args.optional<Text>("fileType"));
  TAVRELO_ASSIGN_OR_RETURN(edit.file_bytes, args.optional<Bytes>("fileBytes"));
  TAVRELO_ASSIGN_OR_RETURN(edit.attachments, args.optional<Text>("attachments"));
  TAVRELO_ASSIGN_OR_RETURN(edit.attachment_paths, args.optional<std::vector<StagedAttachment>>("attachmentPaths"));
  TAVRELO_TRY(services::save_snippet_edit(std::move(edit)));
  return Json(nullptr);
}

Result<Json> duplicate_snippet_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text uuid, call.args.required<Text>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(auto copy, services::duplicate_snippet(uuid));
  return snippets::write_snippet_result_json(copy);
}

template <Status (*Set)(std::string_view, bool)>
Handler flag_toggle(const char* flag_key) {
  return [flag_key](const CommandCall& call) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(Text uuid, call.args.required<Text>("uuid"));
    TAVRELO_ASSIGN_OR_RETURN(bool value, call.args.required<bool>(flag_key));
    TAVRELO_TRY(Set(uuid, value));
    return Json(nullptr);
  };
}

Result<Json> delete_snippet(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text uuid, call.args.required<Text>("uuid"));
  TAVRELO_TRY(services::delete_snippet_by_uuid(uuid));
  return Json(nullptr);
}

}  // namespace

void register_snippet_commands(CommandRegistry& registry) {
  registry.add("add_snippet", add_snippet);
  registry.add("update_snippet_cmd", update_snippet_cmd);
  registry.add("duplicate_snippet_cmd", duplicate_snippet_cmd);
  registry.add("toggle_snippet_favorite", flag_toggle<services::set_snippet_favorite>("isFavorite"));
  registry.add("toggle_snippet_enabled", flag_toggle<services::set_snippet_enabled>("enabled"));
  registry.add("delete_snippet_cmd", delete_snippet);
  registry.add("delete_snippet", delete_snippet);
  register_attachment_commands(registry);
}

}  // namespace tavrelo::commands
