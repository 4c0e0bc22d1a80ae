#include "snippets/staged_attachments.h"

#include "snippets/attachment_service.h"

namespace tavrelo::services {

Status check_attachment_count(const std::optional<std::vector<StagedAttachment>>& pairs) {
  if (pairs && pairs->size() > kMaxAttachmentsPerSave)
    return Error("Maximum " + std::to_string(kMaxAttachmentsPerSave) + " attachments allowed");
  return {};
}

Status store_staged_attachments(std::string_view uuid, const std::optional<std::vector<StagedAttachment>>& pairs) {
  TAVRELO_TRY(check_attachment_count(pairs));
  if (!pairs) return {};
  for (const auto& pair : *pairs) TAVRELO_TRY(store_staged_attachment(uuid, pair.file_name, pair.staged_path));
  return {};
}

}  // namespace tavrelo::services
