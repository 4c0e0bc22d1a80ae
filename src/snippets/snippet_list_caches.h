#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "utils/list_cache.h"
#include "snippet_engine/types/group.h"
#include "snippet_engine/types/snippet_summary.h"

namespace tavrelo::services {

inline constexpr std::string_view kGroupListCacheKey = "groups_all";

// Pages of enabled-snippet summaries (unfiltered requests only) and the group list.
ListCache<snippets::SnippetSummary>& snippet_page_cache();
ListCache<snippets::Group>& group_list_cache();

// "snippets_" + search + "_" + limit + "_" + offset, with the request's numbers before clamping.
std::string snippet_page_cache_key(std::string_view search, std::int64_t limit, std::int64_t offset);

void invalidate_snippet_list_cache();
void invalidate_group_list_cache();

}  // namespace tavrelo::services
