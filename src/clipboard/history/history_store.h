#pragma once

// Room src/clipboard: clipboard capture and history. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

// The one writer of new clipboard history entries.
namespace tavrelo::clipboard {

inline constexpr std::string_view kSensitiveTag = "sensitive";
inline constexpr std::string_view kSensitiveNotProtected =
    "Sensitive content could not be protected; it was not stored";

struct NewClipboardEntry {
  std::string content;
  std::string content_type;
  std::optional<std::string> source_app;
  std::optional<std::string> image_data;  // PNG as standard base64, for "Image"
  std::optional<std::string> html_content;
  std::optional<std::string> source_app_path;
};

// Stores one item, or bumps the entry with the same content (time moved to now, use count + 1,
// everything else kept). Then applies the retention limit, counts the store for statistics,
// queues new images for text recognition and tells the pages. A sensitive text is protected
// before it is written; when protection fails nothing is stored. It is tagged "sensitive",
// blurred, and purged after a delay when the user asked for that.
Result<std::int64_t> add_clipboard_entry(const NewClipboardEntry& entry);

}  // namespace tavrelo::clipboard
