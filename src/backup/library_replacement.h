#pragma once

#include <cstdint>
#include <vector>

#include "backup/backup_documents.h"
#include "utils/result.h"

namespace tavrelo::backup {

struct RestoredCounts {
  std::int64_t snippets = 0;
  std::int64_t groups = 0;
};

// Every preference row as stored (protected secrets stay protected), in table order.
Result<std::vector<PreferenceRow>> read_stored_preference_rows();

// Replaces every snippet and group with the backup's and writes its restorable preference rows
// (restored_settings.h), in one transaction: a failure leaves the library as it was. Rows whose uuid (or
// snippet keyword) is already taken within the backup are not inserted and not counted. The assistant's chat,
// the clipboard history and preferences missing from the backup stay.
Result<RestoredCounts> replace_library(const BackupData& data);

}  // namespace tavrelo::backup
