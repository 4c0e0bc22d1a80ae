#pragma once

#include <vector>

#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::embeddings {

// Every row of `snippets` as its JSON record (the 23 keys in the library's order), favourites
// first, then most recently modified. Stands in for the snippet library's reader for search.
Result<std::vector<Json>> load_snippet_records();

}  // namespace tavrelo::embeddings
