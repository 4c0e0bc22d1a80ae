#pragma once

#include <string_view>

#include "utils/result.h"

namespace tavrelo::services {

// Removes the row and its analytics rows, then the attachment folder, the embedding and the
// cached copies; tells every window and registers the global shortcuts again.
Status delete_snippet_by_uuid(std::string_view uuid);

}  // namespace tavrelo::services
