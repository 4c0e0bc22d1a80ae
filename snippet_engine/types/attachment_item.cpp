#include "snippet_engine/types/attachment_item.h"

#include "utils/json_reader.h"

namespace tavrelo::snippets {

Result<std::vector<AttachmentItem>> parse_attachment_items(std::string_view text) {
  return json::read_text<std::vector<AttachmentItem>>(text);
}

}  // namespace tavrelo::snippets
