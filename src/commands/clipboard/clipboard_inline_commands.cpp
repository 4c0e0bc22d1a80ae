#include "commands/clipboard/clipboard_inline_commands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/capture/capture_policy.h"
#include "clipboard/capture/clipboard_text_reader.h"
#include "clipboard/history/entry_tags.h"
#include "clipboard/history/history_reads.h"
#include "injection/paste_queue/paste_queue.h"
#include "clipboard/history/pinned_order.h"
#include "clipboard/capture/simulated_copy.h"
#include "clipboard/history/storage_limit.h"
#include "platform/clipboard_access.h"
#include "services/magic_menu/queued_paste.h"
#include "services/magic_menu/window_services.h"
#include "utils/threads/runtime.h"

namespace tavrelo::commands {

namespace {

using Text = std::string;
using Ids = std::vector<std::int64_t>;

// The desktop is reached through the window side, which the program installs whenever it runs
// with windows (the page server, `invoke`, `sim`).
Result<Json> get_clipboard_signal(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const clipboard::ClipboardSignal signal, clipboard::get_clipboard_signal());
  return Json::array({signal.highest_id, signal.entries});
}

Result<Json> get_clipboard_image(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t id, call.args.required<std::int64_t>("id"));
  TAVRELO_ASSIGN_OR_RETURN(std::optional<Text> image, clipboard::get_clipboard_image(id));
  return image ? Json(std::move(*image)) : Json(nullptr);
}

Result<Json> add_clipboard_tag(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t entry_id, call.args.required<std::int64_t>("entryId"));
  TAVRELO_ASSIGN_OR_RETURN(const Text tag, call.args.required<Text>("tag"));
  TAVRELO_TRY(clipboard::insert_clipboard_tag(entry_id, tag));
  return Json(nullptr);
}

Result<Json> remove_clipboard_tag(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t entry_id, call.args.required<std::int64_t>("entryId"));
  TAVRELO_ASSIGN_OR_RETURN(const Text tag, call.args.required<Text>("tag"));
  TAVRELO_TRY(clipboard::remove_clipboard_tag(entry_id, tag));
  return Json(nullptr);
}

Result<Json> list_clipboard_tags(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto tags, clipboard::list_clipboard_tags());
  Json listed = Json::array();
  for (const auto& tag : tags)
    listed.push_back({{"tag", tag.tag}, {"color", tag.color}, {"count", tag.count}});
  return listed;
}

Result<Json> set_clipboard_tag_color(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const Text tag, call.args.required<Text>("tag"));
  TAVRELO_ASSIGN_OR_RETURN(const Text color, call.args.required<Text>("color"));
  TAVRELO_TRY(clipboard::save_clipboard_tag_color(tag, color));
  return Json(nullptr);
}

Result<Json> reorder_clipboard_pins(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const Ids ordered_ids, call.args.required<Ids>("orderedIds"));
  TAVRELO_TRY(clipboard::reorder_clipboard_pins(ordered_ids));
  return Json(nullptr);
}

Result<Json> set_paste_queue(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Ids item_ids, call.args.required<Ids>("itemIds"));
  clipboard::paste_queue_state().replace(std::move(item_ids));
  return Json(nullptr);
}

Result<Json> get_paste_queue(const CommandCall&) {
  return Json(clipboard::paste_queue_state().queued());
}

Result<Json> clear_paste_queue(const CommandCall&) {
  clipboard::paste_queue_state().clear();
  return Json(nullptr);
}

// The chord goes out on its own task, so the step answers without waiting for the keys.
Result<Json> paste_next_in_queue(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const bool finished, magic_menu::paste_next_into_previous_window());
  return Json(finished);
}

Result<Json> get_app_cleanup_policies(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(Text policies, clipboard::get_app_cleanup_policies());
  return Json(std::move(policies));
}

Result<Json> set_app_cleanup_policies(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const Text policies, call.args.required<Text>("policiesJson"));
  TAVRELO_TRY(clipboard::set_app_cleanup_policies(policies));
  return Json(nullptr);
}

Result<Json> enforce_clipboard_storage_limit(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t limit, call.args.required<std::int64_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t selected, clipboard::enforce_clipboard_storage_limit(limit));
  return Json(selected);
}

Result<Json> simulate_copy(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  TAVRELO_TRY(clipboard::simulate_copy(services->desktop.injection(), process_clock()));
  return Json(nullptr);
}

Result<Json> get_clipboard_text(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  TAVRELO_ASSIGN_OR_RETURN(Text text, clipboard::read_clipboard_text(services->desktop.clipboard()));
  return Json(std::move(text));
}

// Recorded by the history like any other copy: this is the user's own write.
Result<Json> set_clipboard_text(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const Text text, call.args.required<Text>("text"));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  if (Status written = platform::write_clipboard_text(services->desktop.clipboard(), text); !written)
    return Error("Failed to set text to clipboard: " + written.error_text());
  return Json(nullptr);
}

}  // namespace

void register_clipboard_inline_commands(CommandRegistry& registry) {
  registry.add("get_clipboard_signal", get_clipboard_signal);
  registry.add("get_clipboard_image", get_clipboard_image);
  registry.add("add_clipboard_tag", add_clipboard_tag);
  registry.add("remove_clipboard_tag", remove_clipboard_tag);
  registry.add("list_clipboard_tags", list_clipboard_tags);
  registry.add("set_clipboard_tag_color", set_clipboard_tag_color);
  registry.add("reorder_clipboard_pins", reorder_clipboard_pins);
  registry.add("set_paste_queue", set_paste_queue);
  registry.add("get_paste_queue", get_paste_queue);
  registry.add("clear_paste_queue", clear_paste_queue);
  registry.add("paste_next_in_queue", paste_next_in_queue);
  registry.add("get_app_cleanup_policies", get_app_cleanup_policies);
  registry.add("set_app_cleanup_policies", set_app_cleanup_policies);
  registry.add("enforce_clipboard_storage_limit", enforce_clipboard_storage_limit);
  registry.add("simulate_copy", simulate_copy);
  registry.add("get_clipboard_text", get_clipboard_text);
  registry.add("set_clipboard_text", set_clipboard_text);
}

}  // namespace tavrelo::commands
