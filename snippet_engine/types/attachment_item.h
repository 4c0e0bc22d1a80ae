#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "utils/json_record.h"
#include "utils/result.h"

namespace tavrelo::snippets {

// One file attached to a snippet.
struct AttachmentItem {
  std::string id;
  std::string type;  // "image", "audio", "video" or "file"
  std::string file_name;
  std::optional<std::string> file_type;
  std::optional<std::string> file_path;
  std::optional<std::string> image_data;
  std::optional<std::uint64_t> file_size;
  std::uint32_t order = 0;

  bool operator==(const AttachmentItem&) const = default;
};

// Reads a snippet's `attachments` text: one JSON array of items (object or array form).
Result<std::vector<AttachmentItem>> parse_attachment_items(std::string_view text);

}  // namespace tavrelo::snippets

namespace tavrelo::json {

template <>
struct RecordTraits<snippets::AttachmentItem> {
  using R = snippets::AttachmentItem;
  static constexpr std::string_view name = "AttachmentItem";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("type", &R::type), field("file_name", &R::file_name),
                           field("file_type", &R::file_type), field("file_path", &R::file_path),
                           field("image_data", &R::image_data), field("file_size", &R::file_size),
                           field("order", &R::order));
  }
};

}  // namespace tavrelo::json
