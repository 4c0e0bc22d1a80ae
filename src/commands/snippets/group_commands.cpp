#include "commands/snippets/group_commands.h"

#include <string>
#include <vector>

#include "snippets/group_service.h"
#include "utils/json_writer.h"

namespace tavrelo::commands {

namespace {

using Text = std::string;

Result<Json> get_groups(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto groups, services::get_groups_cached());
  return json::write_value(groups);
}

Result<Json> add_group_cmd(const CommandCall& call) {
  const auto& args = call.args;
  TAVRELO_ASSIGN_OR_RETURN(Text name, args.required<Text>("name"));
  TAVRELO_ASSIGN_OR_RETURN(Text description, args.required<Text>("description"));
  TAVRELO_ASSIGN_OR_RETURN(std::optional<bool> sync_enabled, args.optional<bool>("syncEnabled"));
  TAVRELO_ASSIGN_OR_RETURN(
      auto group, services::add_group(std::move(name), std::move(description), sync_enabled.value_or(false)));
  return json::write_value(group);
}

Result<Json> update_group_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(snippets::Group group, call.args.required<snippets::Group>("group"));
  TAVRELO_TRY(services::update_group(group));
  return Json(nullptr);
}

Result<Json> toggle_pin_group_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text uuid, call.args.required<Text>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(bool pinned, call.args.required<bool>("isPinned"));
  TAVRELO_TRY(services::set_group_pinned(uuid, pinned));
  return Json(nullptr);
}

Result<Json> update_group_order_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto updates, call.args.required<std::vector<database::GroupOrder>>("updates"));
  TAVRELO_TRY(services::update_group_order(updates));
  return Json(nullptr);
}

Result<Json> delete_group_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text uuid, call.args.required<Text>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(bool delete_snippets, call.args.required<bool>("deleteSnippets"));
  TAVRELO_TRY(services::delete_group(uuid, delete_snippets));
  return Json(nullptr);
}

Result<Json> delete_snippets_in_group_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text group_uuid, call.args.required<Text>("groupUuid"));
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t deleted, services::delete_snippets_in_group(group_uuid));
  return Json(deleted);
}

}  // namespace

void register_group_commands(CommandRegistry& registry) {
  registry.add("get_groups", get_groups);
  registry.add("add_group_cmd", add_group_cmd);
  registry.add("update_group_cmd", update_group_cmd);
  registry.add("toggle_pin_group_cmd", toggle_pin_group_cmd);
  registry.add("update_group_order_cmd", update_group_order_cmd);
  registry.add("delete_group_cmd", delete_group_cmd);
  registry.add("delete_snippets_in_group_cmd", delete_snippets_in_group_cmd);
}

}  // namespace tavrelo::commands
