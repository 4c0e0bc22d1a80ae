#pragma once

#include <cstdint>
#include <filesystem>

#include "database/connection.h"
#include "utils/result.h"

// Moves the older inline `file_data` of snippets into files of their attachment folders.
namespace tavrelo::services {

// The command: every snippet with `file_data` and no `file_path` gets "file.<type>" (or "file"),
// then all changed rows are written in one transaction. The number of snippets migrated.
Result<std::int64_t> migrate_attachments_to_storage();

// The start-up step, on the connection being prepared: row by row, into data_dir/attachments. A
// row whose data does not decode is logged and left as it is; any other failure ends the step.
Status migrate_inline_attachments_at_startup(database::Connection& connection,
                                             const std::filesystem::path& data_dir);

}  // namespace tavrelo::services
