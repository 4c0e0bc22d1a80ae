#include "snippet_engine/types/snippet.h"

#include <utility>

#include "utils/random.h"
#include "utils/rfc3339.h"

namespace tavrelo::snippets {

Snippet new_snippet(std::string name, std::string keyword, std::string text, std::string description,
                    std::optional<std::string> group_id) {
  Snippet record;
  record.uuid = new_uuid_v4();
  record.name = std::move(name);
  record.keyword = std::move(keyword);
  record.snippet = std::move(text);
  record.description = std::move(description);
  record.group_id = std::move(group_id);
  record.created_at = now_rfc3339();
  record.modified_at = record.created_at;
  return record;
}

}  // namespace tavrelo::snippets
