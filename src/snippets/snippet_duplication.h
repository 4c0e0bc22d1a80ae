#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "snippet_engine/types/snippet.h"
#include "utils/result.h"

namespace tavrelo::services {

// keyword + "_copy", then + "_copy2", "_copy3" … : the first that no snippet holds.
std::string free_copy_keyword(std::string_view keyword);
// "Name (Copy)", or "(Copy)" for an unnamed snippet.
std::string copy_name(std::string_view name);

// Stores a copy with a fresh uuid, derived keyword and name, new times, and files of its own.
Result<snippets::Snippet> duplicate_snippet(std::string_view uuid);

}  // namespace tavrelo::services
