#include "snippets/snippet_update.h"

#include <filesystem>
#include <utility>

#include "database/shared_connection.h"
#include "database/snippets/snippet_queries.h"
#include "snippets/attachment_paths.h"
#include "snippets/attachment_service.h"
#include "snippets/change_broadcast.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_store.h"
#include "snippet_engine/types/attachment_item.h"

namespace tavrelo::services {

namespace {

// File names the attachment list still refers to: a new single file must not take them away.
std::vector<std::string> files_listed_in(const std::optional<std::string>& attachments) {
  std::vector<std::string> names;
  if (!attachments) return names;
  auto items = snippets::parse_attachment_items(*attachments);
  if (!items.ok()) return names;
  for (const auto& item : *items) {
    names.push_back(stored_file_name(item.file_name));
    if (item.file_path) names.push_back(std::filesystem::path(*item.file_path).filename().string());
  }
  return names;
}

}  // namespace

Status save_snippet_edit(SnippetEdit edit) {
  auto& record = edit.snippet;
  if (edit.image_data) record.image_data = std::move(edit.image_data);
  TAVRELO_TRY(check_attachment_count(edit.attachment_paths));
  const auto& attachments = edit.attachments ? edit.attachments : record.attachments;
  if (edit.file_bytes) {
    TAVRELO_TRY(check_snippet_folder_name(record.uuid));
    remove_snippet_files_except(record.uuid, files_listed_in(attachments));
    TAVRELO_ASSIGN_OR_RETURN(record.file_path,
                             store_attachment_bytes(record.uuid, edit.file_path.value_or(""), *edit.file_bytes));
    record.file_data.reset();
  } else {
    if (edit.file_data) record.file_data = std::move(edit.file_data);
    if (edit.file_path) record.file_path = std::move(edit.file_path);
  }
  if (edit.file_type) record.file_type = std::move(edit.file_type);
  TAVRELO_TRY(store_staged_attachments(record.uuid, edit.attachment_paths));
  if (edit.attachments) record.attachments = std::move(edit.attachments);
  TAVRELO_TRY(update_snippet(record));
  (void)database::shared_connection().with_connection(
      [&](database::Connection& connection) { return database::clear_snippet_embedding(connection, record.uuid); });
  broadcast_snippet_saved();
  reregister_global_shortcuts();
  return {};
}

}  // namespace tavrelo::services
