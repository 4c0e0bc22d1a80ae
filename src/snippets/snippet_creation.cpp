#include "snippets/snippet_creation.h"

#include <utility>

#include "snippets/attachment_service.h"
#include "snippets/snippet_store.h"

namespace tavrelo::services {

Result<snippets::Snippet> create_snippet(NewSnippetInput input) {
  auto record = snippets::new_snippet(std::move(input.name), std::move(input.keyword), std::move(input.snippet_text),
                                      std::move(input.description), std::move(input.group_id));
  record.ai_generated = input.ai_generated;
  if (input.is_favorite) record.is_favorite = *input.is_favorite;
  record.image_data = std::move(input.image_data);
  if (input.content_type) record.content_type = snippets::parse_content_type(*input.content_type);
  if (input.file_bytes) {
    TAVRELO_ASSIGN_OR_RETURN(record.file_path,
                             store_attachment_bytes(record.uuid, input.file_path.value_or(""), *input.file_bytes));
  } else {
    record.file_data = std::move(input.file_data);
    record.file_path = std::move(input.file_path);
  }
  record.file_type = std::move(input.file_type);
  record.app_whitelist = std::move(input.app_whitelist);
  record.app_blacklist = std::move(input.app_blacklist);
  record.hotkey = std::move(input.hotkey);
  TAVRELO_TRY(store_staged_attachments(record.uuid, input.attachment_paths));
  record.attachments = std::move(input.attachments);
  TAVRELO_TRY(insert_snippet(record));
  return record;
}

}  // namespace tavrelo::services
