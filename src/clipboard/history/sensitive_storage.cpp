#include "clipboard/history/sensitive_storage.h"

#include "clipboard/history/entry_tags.h"
#include "clipboard/history/history_store.h"
#include "database/blur_list.h"
#include "sensitive_detector/detector.h"
#include "sensitive_detector/protection.h"

namespace tavrelo::clipboard {

Result<StorableText> storable_text(const std::string& clear) {
  if (!sensitive_detector::is_sensitive_text(clear)) return StorableText{clear, false};
  auto protected_text = sensitive_detector::dpapi_protect(clear);
  if (!protected_text) return Error(std::string(kSensitiveNotProtected));
  return StorableText{std::move(*protected_text), true};
}

void mark_entry_sensitive(std::int64_t id) {
  database::blur_item({std::string(database::kClipboardItemType), std::to_string(id)});
  (void)insert_clipboard_tag(id, kSensitiveTag);
}

}  // namespace tavrelo::clipboard
