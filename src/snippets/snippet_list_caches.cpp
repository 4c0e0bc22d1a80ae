#include "snippets/snippet_list_caches.h"

namespace tavrelo::services {

ListCache<snippets::SnippetSummary>& snippet_page_cache() {
  static ListCache<snippets::SnippetSummary> cache;
  return cache;
}

ListCache<snippets::Group>& group_list_cache() {
  static ListCache<snippets::Group> cache;
  return cache;
}

std::string snippet_page_cache_key(std::string_view search, std::int64_t limit, std::int64_t offset) {
  return "snippets_" + std::string(search) + "_" + std::to_string(limit) + "_" + std::to_string(offset);
}

void invalidate_snippet_list_cache() { snippet_page_cache().invalidate(); }
void invalidate_group_list_cache() { group_list_cache().invalidate(); }

}  // namespace tavrelo::services
