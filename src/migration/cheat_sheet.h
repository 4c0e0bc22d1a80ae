#pragma once

#include <string>
#include <vector>

#include "snippet_engine/types/group.h"
#include "snippet_engine/types/snippet.h"
#include "utils/clock.h"

// The library as one self-contained HTML page: ungrouped snippets first, then one section per
// group that has snippets. Every text taken from the library is HTML-escaped.
namespace tavrelo::migration {

// Keyword, name (with the AI marker) and the start of the text, one row per snippet in order.
std::string render_snippet_table(const std::vector<snippets::Snippet>& snippets);

// Snippets in list order, groups in list order; `generated_at` is shown in UTC to the minute.
std::string render_cheat_sheet(const std::vector<snippets::Snippet>& snippets,
                               const std::vector<snippets::Group>& groups, Clock::WallTime generated_at);

}  // namespace tavrelo::migration
