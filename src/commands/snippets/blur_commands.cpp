#include "commands/snippets/blur_commands.h"

#include <string>

#include "database/blur_list.h"

namespace tavrelo::commands {

namespace {

Result<Json> get_blurred_items(const CommandCall&) {
  Json items = Json::array();
  for (const auto& item : database::blurred_items())
    items.push_back({{"item_type", item.item_type}, {"item_id", item.item_id}});
  return items;
}

Result<Json> toggle_blur_item(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string item_type, call.args.required<std::string>("itemType"));
  TAVRELO_ASSIGN_OR_RETURN(std::string item_id, call.args.required<std::string>("itemId"));
  return Json(database::toggle_blur_item({std::move(item_type), std::move(item_id)}));
}

Result<Json> is_blur_enabled(const CommandCall&) { return Json(database::is_blur_enabled()); }

Result<Json> set_blur_enabled(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(bool enabled, call.args.required<bool>("enabled"));
  database::save_blur_enabled(enabled);
  return Json(nullptr);
}

template <Result<std::int64_t> (*BlurAll)()>
Result<Json> blur_all(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t added, BlurAll());
  return Json(added);
}

template <std::int64_t (*UnblurAll)()>
Result<Json> unblur_all(const CommandCall&) {
  return Json(UnblurAll());
}

Result<Json> rescan_and_blur_history(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto counts, database::rescan_and_blur_history());
  return Json::array({counts.snippets, counts.clipboard});
}

}  // namespace

void register_blur_commands(CommandRegistry& registry) {
  registry.add("get_blurred_items", get_blurred_items);
  registry.add("toggle_blur_item", toggle_blur_item);
  registry.add("is_blur_enabled", is_blur_enabled);
  registry.add("set_blur_enabled", set_blur_enabled);
  registry.add("blur_all_snippets", blur_all<database::blur_all_snippets>);
  registry.add("unblur_all_snippets", unblur_all<database::unblur_all_snippets>);
  registry.add("blur_all_clipboard", blur_all<database::blur_all_clipboard>);
  registry.add("unblur_all_clipboard", unblur_all<database::unblur_all_clipboard>);
  registry.add("rescan_and_blur_history", rescan_and_blur_history);
}

}  // namespace tavrelo::commands
