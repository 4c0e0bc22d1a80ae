#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

namespace tavrelo::services {

inline constexpr std::size_t kMaxAttachmentsPerSave = 10;

// One (stored file name, staged file path) pair that a page sends with a save.
struct StagedAttachment {
  std::string file_name;
  std::string staged_path;
};

// "Maximum 10 attachments allowed" beyond the limit, before anything is moved.
Status check_attachment_count(const std::optional<std::vector<StagedAttachment>>& pairs);

// Moves each staged file into the snippet's folder in list order; the first failure ends it.
Status store_staged_attachments(std::string_view uuid, const std::optional<std::vector<StagedAttachment>>& pairs);

}  // namespace tavrelo::services
