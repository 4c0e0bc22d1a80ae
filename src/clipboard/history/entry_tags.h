#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

namespace tavrelo::clipboard {

inline constexpr std::string_view kInvalidTagLength = "Invalid tag length";
inline constexpr std::string_view kDefaultTagColor = "#808080";
inline constexpr std::size_t kMaxTagBytes = 64;

struct TagWithColor {
  std::string tag;
  std::string color;
  std::int64_t count = 0;
  bool operator==(const TagWithColor&) const = default;
};

// The tag trimmed and lower-cased, the form in which tags are stored.
std::string normalize_tag(std::string_view tag);

// Tags an entry (1 to 64 bytes after normalising); adding a tag it already has succeeds. Either
// way the history caches are invalidated and the pages told.
Status insert_clipboard_tag(std::int64_t entry_id, std::string_view tag);
// Takes the tag off the entry (matched in its stored form); the history caches are invalidated and
// the pages told also when the entry did not have it.
Status remove_clipboard_tag(std::int64_t entry_id, std::string_view tag);
// Stores the colour as given; no cache invalidation and no event.
Status save_clipboard_tag_color(std::string_view tag, std::string_view color);
// Every tag in use with its colour ("#808080" when none is stored) and its number of entries,
// the most used first, then by tag.
Result<std::vector<TagWithColor>> list_clipboard_tags();

}  // namespace tavrelo::clipboard
