#include "snippets/snippet_duplication.h"

#include <algorithm>
#include <filesystem>

#include "snippets/attachment_paths.h"
#include "snippets/attachment_service.h"
#include "snippets/change_broadcast.h"
#include "snippets/snippet_store.h"
#include "utils/path_safety.h"
#include "utils/random.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::services {

namespace {

using snippets::ContentType;
using snippets::Snippet;

bool keyword_taken(std::string_view candidate) {
  const auto summaries = list_snippet_summaries();
  if (!summaries.ok()) return false;
  return std::any_of(summaries->begin(), summaries->end(),
                     [&](const snippets::SnippetSummary& s) { return s.keyword == candidate; });
}

// A copy that pointed at the source's single file gets its own copy of that file, so deleting
// either snippet never takes the other's file away.
void give_copy_its_own_file(const Snippet& source, Snippet& copy) {
  if (!source.file_path) return;
  const auto root = attachments_dir();
  if (!root || !check_snippet_folder_name(source.uuid).ok()) return;
  const std::filesystem::path source_file(*source.file_path);
  if (!lies_within(*root / source.uuid, source_file)) return;
  auto bytes = read_file_bytes(source_file);
  if (!bytes.ok()) return;
  auto stored = store_attachment_bytes(copy.uuid, source_file.filename().string(), *bytes);
  if (stored.ok()) copy.file_path = std::move(stored).value();
}

}  // namespace

std::string free_copy_keyword(std::string_view keyword) {
  const std::string base = std::string(keyword) + "_copy";
  std::string candidate = base;
  for (int counter = 1; keyword_taken(candidate);) candidate = base + std::to_string(++counter);
  return candidate;
}

std::string copy_name(std::string_view name) { return name.empty() ? "(Copy)" : std::string(name) + " (Copy)"; }

Result<Snippet> duplicate_snippet(std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(Snippet source, fetch_snippet_by_uuid(uuid));
  Snippet copy = source;
  copy.uuid = new_uuid_v4();
  copy.keyword = free_copy_keyword(source.keyword);
  copy.name = copy_name(source.name);
  copy.created_at = now_rfc3339();
  copy.modified_at = copy.created_at;
  copy.last_used_at.reset();
  if (source.content_type == ContentType::Custom) {
    if (copy_snippet_folder(source.uuid, copy.uuid) && copy.attachments)
      utf8::replace_all(*copy.attachments, source.uuid, copy.uuid);
  } else {
    give_copy_its_own_file(source, copy);
  }
  TAVRELO_TRY(insert_snippet(copy));
  broadcast_snippet_saved();
  return copy;
}

}  // namespace tavrelo::services
