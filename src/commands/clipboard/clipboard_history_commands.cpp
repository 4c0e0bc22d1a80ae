#include "commands/clipboard/clipboard_history_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "clipboard/history/history_changes.h"
#include "clipboard/history/history_entry.h"
#include "clipboard/history/history_export.h"
#include "clipboard/history/history_fetch.h"
#include "injection/raw_text_injection.h"
#include "utils/json_record.h"

namespace tavrelo::commands {

namespace {

using Text = std::string;

Result<Json> get_clipboard_history(const CommandCall& call) {
  const auto& args = call.args;
  clipboard::HistoryRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.filter, args.optional<clipboard::ClipboardFilter>("filter"));
  TAVRELO_ASSIGN_OR_RETURN(request.limit, args.optional<std::int64_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(request.offset, args.optional<std::int64_t>("offset"));
  TAVRELO_ASSIGN_OR_RETURN(request.search, args.optional<Text>("search"));
  TAVRELO_ASSIGN_OR_RETURN(auto include_images, args.optional<bool>("includeImages"));
  request.include_images = include_images.value_or(true);
  TAVRELO_ASSIGN_OR_RETURN(auto entries, clipboard::get_clipboard_history(request));
  return json::write_value(entries);
}

Result<Json> export_clipboard_history_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text path, call.args.required<Text>("path"));
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t written, clipboard::export_clipboard_history(path));
  return Json(written);
}

Result<Json> clear_clipboard_history(const CommandCall&) {
  TAVRELO_TRY(clipboard::clear_clipboard_history());
  return Json(nullptr);
}

Result<Json> toggle_clipboard_favorite(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t id, call.args.required<std::int64_t>("id"));
  TAVRELO_ASSIGN_OR_RETURN(bool is_favorite, call.args.required<bool>("isFavorite"));
  TAVRELO_TRY(clipboard::set_clipboard_favorite(id, is_favorite));
  return Json(nullptr);
}

Result<Json> update_clipboard_entry_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t id, call.args.required<std::int64_t>("id"));
  TAVRELO_ASSIGN_OR_RETURN(Text content, call.args.required<Text>("content"));
  TAVRELO_ASSIGN_OR_RETURN(std::optional<Text> content_type, call.args.optional<Text>("contentType"));
  TAVRELO_TRY(clipboard::update_clipboard_entry(id, content, content_type));
  return Json(nullptr);
}

Result<Json> delete_clipboard_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t id, call.args.required<std::int64_t>("id"));
  TAVRELO_TRY(clipboard::delete_clipboard_entry(id));
  return Json(nullptr);
}

Result<Json> insert_raw_text(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(Text text, call.args.required<Text>("text"));
  TAVRELO_TRY(clipboard::insert_raw_text(text));
  return Json(nullptr);
}

}  // namespace

void register_clipboard_history_commands(CommandRegistry& registry) {
  registry.add("get_clipboard_history", get_clipboard_history);
  registry.add("export_clipboard_history_cmd", export_clipboard_history_cmd);
  registry.add("clear_clipboard_history", clear_clipboard_history);
  registry.add("toggle_clipboard_favorite", toggle_clipboard_favorite);
  registry.add("update_clipboard_entry_cmd", update_clipboard_entry_cmd);
  registry.add("delete_clipboard_entry", delete_clipboard_entry);
  registry.add("insert_raw_text", insert_raw_text);
}

}  // namespace tavrelo::commands
