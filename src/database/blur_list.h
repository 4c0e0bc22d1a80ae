#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

namespace tavrelo::database {

inline constexpr std::string_view kSnippetItemType = "snippet";
inline constexpr std::string_view kClipboardItemType = "clipboard";

// One item that the pages show blurred: a snippet uuid or a clipboard entry id in decimal.
struct BlurredItem {
  std::string item_type;
  std::string item_id;
  auto operator<=>(const BlurredItem&) const = default;
};

struct RescanCounts {
  std::int64_t snippets = 0;
  std::int64_t clipboard = 0;
};

// Decides whether a text holds a sensitive value (the clipboard subsystem's detector).
using SensitiveTextCheck = std::function<bool(std::string_view text)>;

// The process-wide set is the working copy; every change below is saved whole to the preference
// `blurred_items` after the set's mutex is released (a failed save is ignored). The database
// lock and the set's mutex are never held together.

std::vector<BlurredItem> blurred_items();
// True when the item is blurred afterwards.
bool toggle_blur_item(BlurredItem item);
// Adds one item and saves when it was new, so that automatic blurs survive a restart. True
// when the item was added.
bool blur_item(BlurredItem item);
// Counts of items newly added; "Database not initialized" or SQLite's error text leave the set
// unchanged.
Result<std::int64_t> blur_all_snippets();
Result<std::int64_t> blur_all_clipboard();
// Counts of items removed (exact type match); no database work.
std::int64_t unblur_all_snippets();
std::int64_t unblur_all_clipboard();
// Adds every snippet and clipboard entry whose text `is_sensitive` flags; saves only when
// something was added. Query failures scan less; only "Database not initialized" fails.
Result<RescanCounts> rescan_and_blur_history(const SensitiveTextCheck& is_sensitive);
// The same with the installed detector; until the clipboard subsystem installs one, no text
// counts as sensitive.
Result<RescanCounts> rescan_and_blur_history();
void set_sensitive_text_detector(SensitiveTextCheck detector);

// `blur_enabled` is exactly "true"; missing or unreadable is false.
bool is_blur_enabled();
void save_blur_enabled(bool enabled);
void save_blurred_items(const std::vector<BlurredItem>& items);

// Replaces the set with the pairs stored in `blurred_items`; a missing or malformed value, and
// elements without both texts, are skipped.
void load_blurred_items();

}  // namespace tavrelo::database
